#! --scene MainMenu
# The main menu leads to the level map; locked levels refuse; an open one loads the play scene.
call MenuStandIn.play
frames 2
expect scene CrazylevelScene
call CLManager.setLevel 3
expect log "Level locked"
click level1
frames 2
expect prefs Quest 0
expect scene Loading
until scene MainScene 5
