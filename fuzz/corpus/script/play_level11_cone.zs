#! --scene MainScene --set Quest=10
# Level 11: driving into a cone fails the driving test.
until active instructionOne true 20
click instructionOne/startOk
drive-to Cone1 30
until analytics "Level Failed11" 10
expect prefs TotalScore 0
expect active winGameImage false
