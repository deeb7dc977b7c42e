#! --scene MainScene --set Quest=6
# Level 7 played as a player would: in at the door, along the back row out of the teacher's
# sight, and down at the desk.
until active instructionOne true 20
click instructionOne/startOk
walk-to School/doorway School/hall School/backRow Level7/Goals/ClassDesk 40
until flag Character sit true 5
until analytics "Level Success7" 20
expect prefs TotalScore 500
expect active winGameImage true
