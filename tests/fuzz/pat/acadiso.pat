;; Hatch patterns of Velmo for millimetre drawings (every measurement value but 0).
;;
;; Each pattern is a header line "*NAME,description" followed by one line per
;; family of parallel lines: angle, base point x and y, shift along the lines
;; and distance across them from one line to the next, then the dashes
;; (positive drawn, negative gaps, 0 dots). Lengths in millimetres.
;; ANSI families follow the section-lining symbols of ANSI Y14.2; the ISO
;; families run the line types of ISO 128-2 (line width 1 mm) as hatch lines
;;
*SOLID,Solid fill
*ANSI31,ANSI Iron, Brick, Stone masonry
45,0,0,0,3.175
*ANSI32,ANSI Steel
45,0,0,0,9.525
45,4.490128061,0,0,9.525
*ANSI33,ANSI Bronze, Brass, Copper
45,0,0,0,6.35
45,4.490128061,0,0,6.35,3.175,-1.5875
*ANSI34,ANSI Plastic, Rubber
45,0,0,0,19.05
45,4.490128061,0,0,19.05
45,8.980256121,0,0,19.05
45,13.470384182,0,0,19.05
*ANSI35,ANSI Refractory lining
45,0,0,0,6.35
45,4.490128061,0,0,6.35,7.9375,-1.5875,0,-1.5875
*ANSI36,ANSI Marble, Slate, Glass
45,0,0,5.55625,3.175,7.9375,-1.5875,0,-1.5875
*ANSI37,ANSI Fire brick, Refractory material
45,0,0,0,3.175
135,0,0,0,3.175
*ANSI38,ANSI Aluminium
45,0,0,0,3.175
135,0,0,6.35,3.175,7.9375,-4.7625
*ANGLE,Angle steel
0,0,0,0,6.985,5.08,-1.905
90,0,0,0,6.985,5.08,-1.905
*BRICK,Brick or masonry surface
0,0,0,0,6.35
90,0,0,6.35,6.35,6.35,-6.35
*CROSS,Staggered small crosses
0,0,0,6.35,6.35,3.175,-9.525
90,1.5875,-1.5875,6.35,6.35,3.175,-9.525
*DASH,Dashed lines
0,0,0,3.175,3.175,3.175,-3.175
*DOTS,Dot grid
0,0,0,0,3.175,0,-3.175
*EARTH,Earth or ground
0,0,0,6.35,6.35,6.35,-6.35
0,0,2.38125,6.35,6.35,6.35,-6.35
0,0,4.7625,6.35,6.35,6.35,-6.35
90,0.79375,0,6.35,6.35,6.35,-6.35
90,3.175,0,6.35,6.35,6.35,-6.35
90,5.55625,0,6.35,6.35,6.35,-6.35
*GRASS,Grass tufts
90,0,0,6.35,12.7,4.7625,-20.6375
60,0,0,6.35,12.7,3.175,-22.225
120,0,0,6.35,12.7,3.175,-22.225
*GRAVEL,Gravel, small triangles
0,0,0,6.35,10.998522628,2.54,-10.16
60,0,0,6.35,10.998522628,2.54,-10.16
120,2.54,0,6.35,10.998522628,2.54,-10.16
*HEX,Hexagons
0,0,0,4.7625,2.749630657,3.175,-6.35
120,0,0,4.7625,2.749630657,3.175,-6.35
240,0,0,4.7625,2.749630657,3.175,-6.35
*HONEY,Honeycomb
90,0,0,7.14375,4.124445986,4.7625,-9.525
210,0,0,7.14375,4.124445986,4.7625,-9.525
330,0,0,7.14375,4.124445986,4.7625,-9.525
*LINE,Parallel horizontal lines
0,0,0,0,3.175
*NET,Horizontal and vertical grid
0,0,0,0,3.175
90,0,0,0,3.175
*ZIGZAG,Staircase
0,0,0,3.175,3.175,3.175,-3.175
90,3.175,0,3.175,3.175,3.175,-3.175
*AR-B816,8x16 block elevation, stretcher bond
0,0,0,0,203.2
90,0,0,203.2,203.2,203.2,-203.2
*AR-CONC,Concrete, stones and dots
0,0,0,63.5,109.985226281,19.05,-107.95
60,0,0,63.5,109.985226281,19.05,-107.95
120,19.05,0,63.5,109.985226281,19.05,-107.95
0,38.1,30.48,33.02,53.34,0,-66.04
0,78.74,68.58,43.18,48.26,0,-86.36
*AR-SAND,Sand, scattered dots
37.5,0,0,28.5242,22.733,0,-22.86,0,-15.24,0,-27.94
7.5,0,0,63.5,27.94,0,-17.78,0,-30.48
-32.5,-38.1,0,22.606,33.02,0,-25.4,0,-20.32
63,10.16,5.08,40.64,22.86,0,-24.13
*ISO02W100,ISO dashed
0,0,0,0,5,12,-3
*ISO03W100,ISO dashed spaced
0,0,0,0,5,12,-18
*ISO04W100,ISO long-dashed dotted
0,0,0,0,5,24,-3,0.5,-3
*ISO05W100,ISO long-dashed double-dotted
0,0,0,0,5,24,-3,0.5,-3,0.5,-3
*ISO06W100,ISO long-dashed triplicate-dotted
0,0,0,0,5,24,-3,0.5,-3,0.5,-3,0.5,-3
*ISO07W100,ISO dotted
0,0,0,0,5,0.5,-3
*ISO08W100,ISO long-dashed short-dashed
0,0,0,0,5,24,-3,6,-3
*ISO09W100,ISO long-dashed double-short-dashed
0,0,0,0,5,24,-3,6,-3,6,-3
*ISO10W100,ISO dashed dotted
0,0,0,0,5,12,-3,0.5,-3
*ISO11W100,ISO double-dashed dotted
0,0,0,0,5,12,-3,12,-3,0.5,-3
*ISO12W100,ISO dashed double-dotted
0,0,0,0,5,12,-3,0.5,-3,0.5,-3
*ISO13W100,ISO double-dashed double-dotted
0,0,0,0,5,12,-3,12,-3,0.5,-3,0.5,-3
*ISO14W100,ISO dashed triplicate-dotted
0,0,0,0,5,12,-3,0.5,-3,0.5,-3,0.5,-3
*ISO15W100,ISO double-dashed triplicate-dotted
0,0,0,0,5,12,-3,12,-3,0.5,-3,0.5,-3,0.5,-3
