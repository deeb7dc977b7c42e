#! --scene MainScene --set Quest=11
# Level 12: cut-scene 2, the driver on foot.
# Confirming the instruction card starts the play time; B wins; a replay left on the card
# runs out of its opening countdown into the time-over panel.
frames 1
expect text timeLeft "04:10"
expect active timerBackImage false
expect active pauseButton false
until active instructionOne true 20
expect text instructionText "Pick up the kids and take them to a tour"
expect active timerBackImage false
click instructionOne/startOk
expect analytics "Level Play12"
frames 1
expect text timeLeft "04:10"
expect active timerBackImage true
expect active pauseButton true
expect active info false
press B
until analytics "Level Success12" 10
expect active winGameImage true
expect prefs TotalScore 500
expect timescale 0
call GameManager.restart
until active instructionOne true 20
until active timesupBackground true 270
expect analytics "Level Failed12"
expect active SkipLevel false
expect timescale 0
expect prefs TotalScore 500
