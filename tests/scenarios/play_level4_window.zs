#! --window --scene MainScene --set Quest=3 --set TutorialSeen=1
# Level 4 in the window, at the wheel: the ads that stop the game are closed by their Close,
# as a player must (headless, the simulated ads close themselves).
until active instructionOne true 20
click instructionOne/startOk
until active AdMediation/adPanel true 3
click AdMediation/adPanel/Close
drive-to CheckPoint1 CheckPoint2 ParkingBay/FrontZone 120
expect active parkBlink true
until active AdMediation/adPanel true 20
click AdMediation/adPanel/Close
until analytics "Level Success4" 20
expect active winGameImage true
