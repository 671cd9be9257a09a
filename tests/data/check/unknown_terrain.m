textFormat
gunsonly
map XYZ.T2
clouds 0
wind 259 109
layer FOG1E.LAY 0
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
      type SU27.PT
      pos 819200 10000 819200
      angle 121 0 0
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
      type SU27.PT
      pos 819300 10000 819300
      angle 121 0 0
      nationality2 1
      flags $4017
      speed 720
      alias -1
      skill 1
      searchdist 25
      react $c000 $0 $0
      .
obj
      type F16.PT
      pos 835525 20000 828675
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
      type F16.PT
      pos 905225 20000 914656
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
      type F16.PT
      pos 883620 20000 904518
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
      type F16.PT
      pos 849458 20000 901844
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
      type F16.PT
      pos 854268 20000 854233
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
      type F16.PT
      pos 895168 20000 889790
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
      type F16.PT
      pos 859634 20000 852496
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
      pos 862501 20000 875095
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
      pos 827914 20000 820484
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
      pos 846826 20000 826579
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
      pos 843514 20000 833798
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
      pos 912140 20000 857707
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
      pos 876154 20000 853004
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
      pos 843158 20000 862641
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
      type TU26.PT
      pos 886218 20000 828093
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -4
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type TU26.PT
      pos 895602 20000 900617
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -4
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type TU26.PT
      pos 871937 20000 829326
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -4
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type TU26.PT
      pos 892984 20000 883746
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -4
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type TU26.PT
      pos 869364 20000 828787
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -4
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type TU26.PT
      pos 869001 20000 842838
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -4
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type TU26.PT
      pos 887115 20000 865228
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -4
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type AV8.PT
      pos 855634 20000 898735
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -5
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type AV8.PT
      pos 905580 20000 904029
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -5
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type AV8.PT
      pos 880126 20000 918481
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -5
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type AV8.PT
      pos 917578 20000 864644
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -5
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type AV8.PT
      pos 857703 20000 835782
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -5
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type AV8.PT
      pos 835847 20000 838146
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -5
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type AV8.PT
      pos 852713 20000 831837
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -5
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type E2000.PT
      pos 851927 20000 858153
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -6
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type E2000.PT
      pos 826777 20000 877315
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -6
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type E2000.PT
      pos 891827 20000 822147
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -6
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type E2000.PT
      pos 830830 20000 826091
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -6
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type E2000.PT
      pos 918780 20000 874921
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -6
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type E2000.PT
      pos 897930 20000 843652
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -6
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type E2000.PT
      pos 846490 20000 860948
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -6
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type KC135.PT
      pos 864419 20000 866084
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -7
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type KC135.PT
      pos 905957 20000 906755
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -7
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type KC135.PT
      pos 861297 20000 828675
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -7
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type KC135.PT
      pos 873498 20000 835264
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -7
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type KC135.PT
      pos 847202 20000 821772
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -7
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type KC135.PT
      pos 890741 20000 849690
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -7
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
obj
      type KC135.PT
      pos 907553 20000 900476
      angle 225 0 0
      nationality2 $80
      flags $4097
      speed 560
      alias -7
      skill 1
      react $c000 $0 $0
      searchdist 25
      .
