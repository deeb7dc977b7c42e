#! --scene inappurchase
# Run by tests/ads/CrossPromoScenarioTest.cpp with --feed-url on a local feed server, which then
# checks the trace: the link opened is the tapped game's, and the feed was requested once.
# The first scene's tile stays transparent, even after the feed has arrived.
wait 1
expect picture maincanvas/promoInterstitial false
# The next scene's tiles show other games' pictures; a tap opens the game's store page.
click maincanvas/play
until picture CrazylevelCanvas/promoBannerLeft true 10
until picture CrazylevelCanvas/promoBannerRight true 10
click CrazylevelCanvas/promoBannerLeft
# The map again (the quick chooser's cancel reloads it) shows them too, without a second feed.
click CrazylevelCanvas/startGameCanvas/startGame
click CrazylevelCanvas/selectLevelCanvas/cancel
frames 2
until picture CrazylevelCanvas/promoBannerLeft true 10
until picture CrazylevelCanvas/promoBannerRight true 10
