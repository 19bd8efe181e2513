(setq a 1)(setq b
 2)
