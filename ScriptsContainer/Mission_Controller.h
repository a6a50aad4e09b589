#pragma once
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/ui/SpriteRenderer.h"

/// Loads the chosen mission's level and dresses the scene with the chosen backdrop and environment.
class Mission_Controller final : public sluice::Component {
    SLUICE_COMPONENT(Mission_Controller)
public:
    enum LEVEL_TYPE { COIN = 0, BIG_COIN = 1, GOBLIN = 2, PRINCESS = 3 };

    static inline Mission_Controller* _instance = nullptr;

    sluice::Ref<sluice::SceneObject> onGoingMission;
    int onGoingMissionIndex = 0;
    sluice::Ref<sluice::SpriteRenderer> env;
    sluice::Ref<sluice::SpriteRenderer> bg;
    std::vector<sluice::SpriteRef> envSprites;
    std::vector<sluice::SpriteRef> bgSprites;
    /// Entry k is mission k + 1.
    std::vector<LEVEL_TYPE> levelTypeLst;

    void awake() override;
    void onDestroy() override;

    /// Missions are numbered 1 to this; stepping on from the last starts over at 1.
    static constexpr int kMissions = 100;

    void GetMission();
    void DestroyAndCleanMission();
};

/// A level type in a list: "COIN", "BIG_COIN", "GOBLIN", "PRINCESS" or its number.
template <>
struct sluice::FieldCodec<Mission_Controller::LEVEL_TYPE> {
    static constexpr const char* type = "LEVEL_TYPE";
    static void read(const json& j, Mission_Controller::LEVEL_TYPE& out, FieldContext&) {
        if (j.is_number_integer()) {
            out = static_cast<Mission_Controller::LEVEL_TYPE>(j.get<int>());
            return;
        }
        if (!j.is_string()) detail::wrongType("a level type", j);
        auto s = j.get<std::string>();
        if (s == "COIN") out = Mission_Controller::COIN;
        else if (s == "BIG_COIN") out = Mission_Controller::BIG_COIN;
        else if (s == "GOBLIN") out = Mission_Controller::GOBLIN;
        else if (s == "PRINCESS") out = Mission_Controller::PRINCESS;
        else throw FieldError("unknown level type " + s + " (one of COIN, BIG_COIN, GOBLIN, PRINCESS)");
    }
};
