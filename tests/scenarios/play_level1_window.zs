#! --window --scene MainScene --set Quest=0 --set TutorialSeen=1
# Level 1 in the window, as a player plays it there: each full-screen ad stops the game until
# its Close is tapped (headless, the simulated ads close themselves). One shows as the level
# starts, one once the washing is done.
until active instructionOne true 20
click instructionOne/startOk
until active AdMediation/adPanel true 3
click AdMediation/adPanel/Close
walk-to WashBasin 30
until active washBtn true 2
click washBtn
expect active WashWater true
until active AdMediation/adPanel true 20
click AdMediation/adPanel/Close
until analytics "Level Success1" 20
expect active winGameImage true
