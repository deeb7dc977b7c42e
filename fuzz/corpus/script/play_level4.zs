#! --scene MainScene --set Quest=3
# Level 4 played as a player would: up the road through both checkpoints and into the school's
# bay; the bay's light blinks while the bus stands in it, and the level is won 6 s later.
until active instructionOne true 20
click instructionOne/startOk
drive-to CheckPoint1 CheckPoint2 ParkingBay/FrontZone 90
expect destroyed CheckPoint1
expect active parkBlink true
until analytics "Level Success4" 20
expect prefs TotalScore 500
expect active winGameImage true
