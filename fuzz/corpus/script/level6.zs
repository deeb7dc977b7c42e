#! --scene MainScene --set Quest=5
# Level 6: cut-scene 2, the driver on foot.
# Confirming the instruction card starts the play time; B wins; a replay left on the card
# runs out of its opening countdown into the time-over panel.
frames 1
expect text timeLeft "03:00"
expect active timerBackImage false
expect active pauseButton false
until active instructionOne true 20
expect text instructionText "Find the cleaning bucket and clean the bus"
expect active timerBackImage false
click instructionOne/startOk
expect analytics "Level Play6"
frames 1
expect text timeLeft "03:00"
expect active timerBackImage true
expect active pauseButton true
expect active info false
press B
until analytics "Level Success6" 10
expect active winGameImage true
expect prefs TotalScore 500
expect timescale 0
expect prefs car2 1
call GameManager.restart
until active instructionOne true 20
until active timesupBackground true 200
expect analytics "Level Failed6"
expect active SkipLevel false
expect timescale 0
expect prefs TotalScore 500
