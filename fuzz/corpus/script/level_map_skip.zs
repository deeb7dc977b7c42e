#! --scene CrazylevelScene --set SavedQuest=3
# The skip button's video. Closed early, or with no video ready (the map says so), it unlocks
# nothing and leaves no skip waiting for a later video; watched to the end it unlocks level 5
# and the map starts over with it open.
ads close-early
click skipbtn
wait 1
expect prefs SavedQuest 3
expect prefs skiplvl 0
ads none
click skipbtn
expect active noVideoNote true
wait 1
expect prefs skiplvl 0
expect prefs SavedQuest 3
ads fill
click skipbtn
until log "completedvideo" 2
expect prefs SavedQuest 4
expect prefs skiplvl 0
expect prefs WatchYes 1
frames 2
click level5
frames 2
expect prefs Quest 4
expect scene Loading
