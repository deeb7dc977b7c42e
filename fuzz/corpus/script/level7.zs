#! --scene MainScene --set Quest=6
# Level 7: no cut-scene, one minute on the clock.
# Confirming the instruction card starts the play time; B wins; a replay left on the card
# runs out of its opening countdown into the time-over panel.
frames 1
expect text timeLeft "01:00"
expect active timerBackImage false
expect active pauseButton false
until active instructionOne true 20
expect text instructionText "You have bunked the class, Go to the class room before teacher Detects you"
expect active timerBackImage false
click instructionOne/startOk
expect analytics "Level Play7"
frames 1
expect text timeLeft "01:00"
expect active timerBackImage true
expect active pauseButton true
expect active info false
press B
until analytics "Level Success7" 10
expect active winGameImage true
expect prefs TotalScore 500
expect timescale 0
call GameManager.restart
until active instructionOne true 20
until active timesupBackground true 80
expect analytics "Level Failed7"
expect active SkipLevel false
expect timescale 0
expect prefs TotalScore 500
