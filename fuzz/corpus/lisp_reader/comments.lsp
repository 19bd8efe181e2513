(setq a ;| inline |; (list 1 ;| across
 lines |; 2)) ; to the end
(f "x;|y" ;|"|; "z")
