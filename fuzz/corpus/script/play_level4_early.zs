#! --scene MainScene --set Quest=3
# Level 4: a bus that backs out of the bay with only its back half in it is not parked: the
# light never comes on and nothing is won.
until active instructionOne true 20
click instructionOne/startOk
drive-to CheckPoint1 CheckPoint2 ParkingBay/BackZone 90
expect active parkBlink false
drive -1 0
wait 3
drive 0 0
wait 10
expect active parkBlink false
expect active winGameImage false
expect prefs TotalScore 0
