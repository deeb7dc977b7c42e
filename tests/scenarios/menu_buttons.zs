#! --scene MainMenu --set PrivacyPolicy=1
# Every button of the main menu, tapped as a player would.
frames 1001
click star3
expect prefs stars 2
expect active star3/gold true
expect active star4/gold false
expect active buttonWriteUs true
expect active buttonRateUs false
click buttonWriteUs
expect log "url to open : mailto:support@vantoria.example?subject=Zembrook%3A%20a%20note%20from%20a%20player&body=Hello%20Vantoria%2C%20here%20is%20what%20I%20think%20of%20Zembrook%20%26%20what%20I%20would%20change%3A%20"
click star5
expect prefs stars 4
expect active buttonRateUs true
expect active buttonWriteUs false
click buttonRateUs
click more
click shareText
expect traced share
expect traced url
# The exit screen asks first; staying closes it.
click Exiitscreen
expect active exitScreen true
click noexit
expect active exitScreen false
press Escape
frames 1
expect active exitScreen true
press Escape
frames 1
expect active exitScreen false
click startGame
frames 2
expect scene inappurchase
press Escape
frames 2
expect scene MainMenu
frames 1001
click PlayLevel
frames 2
expect scene CrazylevelScene
expect analytics "Game Play"
press Escape
frames 1002
click Exiitscreen
click Exit
expect analytics "Game Exit"
