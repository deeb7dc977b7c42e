#! --scene MainScene --set Quest=8
# The season painter on two known cells of the ground: a hillside cell of 0.325 green and 0.675
# rock, and a town cell of all green. P paints everything rock: the green is gone and the rock
# keeps the larger weight (not the sum); O then brings all of it back to green.
frames 2
expect weight Terrain 61 16 0 0.325
expect weight Terrain 61 16 3 0.675
expect weight Terrain 105 130 0 1
expect weight Terrain 105 130 3 0
expect log "s"
press P
expect log "ssdd"
expect weight Terrain 61 16 0 0
expect weight Terrain 61 16 3 0.675
expect weight Terrain 105 130 0 0
expect weight Terrain 105 130 3 1
press O
expect weight Terrain 61 16 0 0.675
expect weight Terrain 61 16 3 0
expect weight Terrain 105 130 0 1
expect weight Terrain 105 130 3 0
