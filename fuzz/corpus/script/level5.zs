#! --scene MainScene --set Quest=4
# Level 5: no cut-scene: the card comes 2 s in.
# Confirming the instruction card starts the play time; B wins; a replay left on the card
# runs out of its opening countdown into the time-over panel.
frames 1
expect text timeLeft "03:20"
expect active timerBackImage false
expect active pauseButton false
until active instructionOne true 20
expect text instructionText "Pick up the book and sit in the class"
expect active timerBackImage false
click instructionOne/startOk
expect analytics "Level Play5"
frames 1
expect text timeLeft "03:20"
expect active timerBackImage true
expect active pauseButton true
expect active info false
press B
until analytics "Level Success5" 10
expect active winGameImage true
expect prefs TotalScore 500
expect timescale 0
call GameManager.restart
until active instructionOne true 20
until active timesupBackground true 220
expect analytics "Level Failed5"
expect active SkipLevel false
expect timescale 0
expect prefs TotalScore 500
