#! --scene inappurchase --set TotalScore=1500
# Exactly enough coins: the second bus shows its price, the buy dialog opens, confirming spends
# all 1,500 and the bus is owned; play leads on to the level map.
frames 1
expect text score "1500"
expect active buy false
click next
expect text carprice "1,500"
expect active buy true
click buy
expect log "Ye chez"
expect canvas buycar true
expect canvas maincanvas false
click buycar/BUYCAR
expect canvas buycar false
expect canvas maincanvas true
expect prefs TotalScore 0
expect prefs car1 1
expect text score "0"
expect active buy false
expect active play true
click play
until scene CrazylevelScene 2
