#! --scene MainScene --set Quest=6
# Level 7: walking into the teacher's sight fails the level.
until active instructionOne true 20
click instructionOne/startOk
walk-to School/doorway School/hall TeacherSight 30
until analytics "Level Failed7" 10
expect prefs TotalScore 0
expect active winGameImage false
