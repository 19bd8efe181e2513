(setq a (quote ((((1))))))
(setq b (list a a))
(setq a (list b (list b)))
!a
