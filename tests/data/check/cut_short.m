textFormat
gunsonly
map VLA.T2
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
      