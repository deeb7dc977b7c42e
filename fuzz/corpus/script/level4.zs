#! --scene MainScene --set Quest=3
# Level 4: the driving cut-scene; play time is shorter than the opening's.
# Confirming the instruction card starts the play time; B wins; a replay left on the card
# runs out of its opening countdown into the time-over panel.
frames 1
expect text timeLeft "02:30"
expect active timerBackImage false
expect active pauseButton false
until active instructionOne true 20
expect text instructionText "Reach the school on time and park the bus at school"
expect active timerBackImage false
click instructionOne/startOk
expect analytics "Level Play4"
frames 1
expect text timeLeft "02:00"
expect active timerBackImage true
expect active pauseButton true
expect active info false
press B
until analytics "Level Success4" 10
expect active winGameImage true
expect prefs TotalScore 500
expect timescale 0
call GameManager.restart
until active instructionOne true 20
until active timesupBackground true 170
expect analytics "Level Failed4"
expect active SkipLevel false
expect timescale 0
expect prefs TotalScore 500
