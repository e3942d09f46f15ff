/*
 * Draws one card through the engine and checks one screen pixel against the cover colour.
 */
#include "support/GameHarness.h"
#include "game/Board.h"
#include "engine/BrovikEngine.h"

class Smoke : public GameTest {};
TEST_F(Smoke, DrawCard)
{
    drawCard(0, 0, 0);
    EXPECT_EQ(screenPixel(395, 119), fixture::coverColour());
}
