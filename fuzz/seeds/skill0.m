textFormat
armplane
map EGY.T2
clouds 0
wind 135 47
layer DAY2E.LAY 0
sides2
         $80
         $0
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
         $80
time 12 0
usGroundSkill 2
usAirSkill 2
themGroundSkill 2
themAirSkill 1
obj
      type F22.PT
      pos 819200 10000 819200
      angle 276 0 0
      nationality2 1
      flags $17
      speed 720
      alias -1
      controller $80
      name Player
      skill 1
      react $c000 $0 $0
      .
obj
      type Q5.PT
      pos 861445 20000 890372
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -2
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type Q5.PT
      pos 870802 20000 836039
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -2
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type Q5.PT
      pos 823194 20000 916459
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -2
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type MIG31.PT
      pos 914550 20000 879276
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -3
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type MIG31.PT
      pos 840202 20000 822349
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -3
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type MIG31.PT
      pos 900859 20000 858312
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -3
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
