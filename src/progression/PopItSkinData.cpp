/*
 * Connects the pop-it catalogue to the shared SkinEvents object, returning references to its
 * pop-it events for selection and trial selection.
 */
#include "progression/PopItSkinData.h"

#include "engine/assets/Assets.h"
#include "progression/SkinEvents.h"

POPFOLD_DATA_ASSET(PopItSkinData, PopItSkinData::kTypeName)

Engine::Event<PopItSkinItem&>& PopItSkinData::SelectedEvent() {
    return SkinEvents::Get().OnSelectedPopItItem;
}

Engine::Event<PopItSkinItem&>& PopItSkinData::TrySelectedEvent() {
    return SkinEvents::Get().OnTrySelectedPopItItem;
}
