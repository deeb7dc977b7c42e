#! --scene MainScene --set Quest=4
# Level 5 played as a player would: into the school, the book from the shelf, along the back
# row to the desk, where the pupil sits down.
until active instructionOne true 20
click instructionOne/startOk
walk-to School/doorway School/hall Level5/Goals/BookShelf 30
until active Character/book true 3
walk-to School/backRow Level5/Goals/ClassDesk 30
until flag Character sit true 5
until analytics "Level Success5" 20
expect prefs TotalScore 500
expect active winGameImage true
