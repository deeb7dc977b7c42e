#! --scene MainScene --set Quest=8
# Level 9: cut-scene 1, never the tutorial.
# Confirming the instruction card starts the play time; B wins; a replay left on the card
# runs out of its opening countdown into the time-over panel.
frames 1
expect text timeLeft "05:00"
expect active timerBackImage false
expect active pauseButton false
until active instructionOne true 20
expect text instructionText "Good Morning Another Exciting day is waiting for you"
expect active timerBackImage false
click instructionOne/startOk
expect analytics "Level Play9"
frames 1
expect text timeLeft "05:00"
expect active timerBackImage true
expect active pauseButton true
expect active info false
press B
until analytics "Level Success9" 10
expect active winGameImage true
expect prefs TotalScore 500
expect timescale 0
call GameManager.restart
until active instructionOne true 20
until active timesupBackground true 320
expect analytics "Level Failed9"
expect active SkipLevel false
expect timescale 0
expect prefs TotalScore 500
