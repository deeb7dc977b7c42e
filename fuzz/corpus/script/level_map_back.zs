#! --scene CrazylevelScene
# The back key leads from the level map to the menu.
key Escape down
frames 2
key Escape up
expect scene MainMenu
