#! --scene MainScene --set Quest=8
# Level 9's friend runs after the child and stands idle within 3 units of it; it keeps at the
# child's heels as the child walks to the front door, and stands idle there too.
# It starts a little over 4 units from the child, so it runs at once.
until flag Friend run true 2
expect flag Friend idle false
expect near Friend Character 5
until near Friend Character 3 10
until flag Friend idle true 1
expect flag Friend run false
until active instructionOne true 20
click instructionOne/startOk
walk-to house/hall 20
wait 2
expect near Friend Character 3
expect flag Friend idle true
expect flag Friend run false
