#! --scene MainScene --set Quest=4
# Level 5 left to the creature: the pupil never fetches the book, the creature hunts the seven
# bullies one after the other, each gone once it has fallen, and the last one's fall
# wins the level once: one "Level Success5", 500 coins once.
until active instructionOne true 20
click instructionOne/startOk
expect active Level5/Hunt/Enemy1 true
until active Level5/Hunt/Enemy1 false 10
expect active Level5/Hunt/Enemy7 true
until analytics "Level Success5" 150
expect active Level5/Hunt/Enemy7 false
expect log "dig v"
expect prefs TotalScore 500
expect active winGameImage true
wait 10
expect analytics "Level Success5" 1
expect prefs TotalScore 500
