#! --scene MainMenu
# Run by tests/ads/CrossPromoScenarioTest.cpp with --feed-url on a local feed server, which then
# checks the trace: the link opened is the tapped game's, and the feed was requested once.
# The first scene's tiles stay transparent, even after the feed has arrived.
wait 1
expect picture MenuCanvas/promoNative false
expect picture MenuCanvas/promoInterstitial false
expect picture MenuCanvas/promoBanner false
# The next scene's tiles show other games' pictures; a tap opens the game's store page.
click MenuCanvas/play
until picture CrazylevelCanvas/promoBannerLeft true 10
until picture CrazylevelCanvas/promoBannerRight true 10
click CrazylevelCanvas/promoBannerLeft
# And the scenes after that show them as well, without fetching the feed again.
click CrazylevelCanvas/back
until picture MenuCanvas/promoNative true 10
until picture MenuCanvas/promoInterstitial true 10
click MenuCanvas/garage
until picture maincanvas/promoInterstitial true 10
