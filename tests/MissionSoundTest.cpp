// What the shipped play scene sounds like: its tune, and water heard while its drops move.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Liquid.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/physics/Rigidbody.h"
#include "tests/HeadlessMission.h"

using namespace sluice;

namespace {

class MissionSound : public HeadlessMission {};

TEST_F(MissionSound, PlaySceneHasItsTuneAndWaterIsHeardOnlyWhileItsDropsMove) {
    // Mission 2 holds a pool of water behind a pin.
    startMission("sound", 2, {{"TryCount", 3}, {"CurrencyTokens", 200}, {"ClosedMission", 2}});
    auto* audio = Audio_Controller::Instance;
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->bgAudioSeed->clip().name, "music_play");
    EXPECT_TRUE(audio->bgAudioSeed->isPlaying());
    auto drops = Application::current().scenes().findComponents<Liquid>();
    ASSERT_GT(drops.size(), 10u);

    run(3);  // the pool settles
    EXPECT_FALSE(audio->waterAudioSeed->isPlaying()) << "still water is silent";

    for (Liquid* drop : drops) drop->getComponent<Rigidbody>()->setVelocity({0, 5});
    run(0.3f);
    EXPECT_TRUE(audio->waterAudioSeed->isPlaying());
    EXPECT_GT(audio->waterAudioSeed->volume(), 0);
    EXPECT_LE(audio->waterAudioSeed->volume(), Audio_Controller::kWaterCap);

    // Drops switched off are not heard, however fast they were going.
    for (Liquid* drop : drops) {
        drop->getComponent<Rigidbody>()->setVelocity({0, 5});
        drop->object().setActive(false);
    }
    run(1.5f);
    EXPECT_FALSE(audio->waterAudioSeed->isPlaying());
}

}  // namespace
