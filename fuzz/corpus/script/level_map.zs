#! --scene CrazylevelScene --set SavedQuest=2 --set Quest=1
# Levels 1 to 3 are open. A locked tile says so and stays on the map; an open one is recorded
# and loads the play scene at that level.
expect text level4/number "4"
click level4
expect log "Level locked"
expect active lockedNote true
frames 2
expect scene CrazylevelScene
expect prefs Quest 1
wait 2
expect active lockedNote false
click level3
frames 2
expect prefs Quest 2
expect prefs SavedQuest 2
expect scene Loading
until scene MainScene 5
until active instructionOne true 20
