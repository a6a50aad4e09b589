#include "ScriptsContainer/Lava.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

SLUICE_DESCRIBE(Lava) {
    d.field("hardObject", &Lava::hardObject);
    d.field("modify", &Lava::modify);
}

void Lava::Harden() {
    // One loop serves every pool: the first drop to set stops it for all of them.
    if (Audio_Controller::Instance) Audio_Controller::Instance->PerformLavaAudio(false);
    modify = true;
    sluice::Resources::instantiate(hardObject, object().position(), object().rotation());
}

void Lava::onContactBegin(const sluice::Contact& contact) {
    sluice::SceneObject* other = contact.other;
    if (!other) return;
    if (other->tag() == "Water" && !modify) {
        Harden();
        if (auto* audio = Audio_Controller::Instance) audio->PerformAudio(audio->_block);
        object().destroy();
        other->destroy();
    }
    // A rock made a moment ago sets its neighbours in turn, so a pool hardens outward.
    if (other->tag() == "Rock" && !modify) {
        Harden();
        object().destroy();
    }
}
