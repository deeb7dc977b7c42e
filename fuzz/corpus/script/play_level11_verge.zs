#! --scene MainScene --set Quest=10
# Level 11: leaving the road onto the verge fails the driving test.
until active instructionOne true 20
click instructionOne/startOk
drive-to Gate1 LeftVerge 30
until analytics "Level Failed11" 10
expect prefs TotalScore 0
expect active winGameImage false
