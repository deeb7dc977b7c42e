#! --scene MainMenu --set PrivacyPolicy=1
# The main menu leads to the level map; locked levels refuse; an open one loads the play scene.
call mainmenu.PlayLevel
frames 2
expect scene CrazylevelScene
expect analytics "Game Play"
call CLManager.setLevel 3
expect log "Level locked"
click level1
frames 2
expect prefs Quest 0
expect scene Loading
until scene MainScene 5
