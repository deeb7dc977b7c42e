#! --scene MainScene --set Quest=6 --set SavedQuest=6
# Level 7 left alone twice: the first time-over shows the fail panel, the second the skip
# offer. A video closed early changes nothing; one watched to the end unlocks the next level.
until active timesupBackground true 80
expect active SkipLevel false
click timesupBackground/restart
until active instructionOne true 5
until active SkipLevel true 80
expect active timesupBackground false
expect analytics "Level Failed7"
click SkipLevel/NoSkip
expect active timesupBackground true
expect active SkipLevel false
click timesupBackground/restart
until active SkipLevel true 80
ads close-early
click SkipLevel/watchVideo
wait 1
expect prefs skiplvl 0
expect prefs SavedQuest 6
expect active SkipLevel true
expect timescale 0
ads fill
click SkipLevel/watchVideo
until log "completedvideo" 2
expect prefs SavedQuest 7
expect prefs skiplvl 0
expect prefs WatchYes 1
expect prefs Quest 6
until scene CrazylevelScene 2
