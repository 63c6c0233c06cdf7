/*
 * Callback-free plays forward an empty callback to the overridable overloads, which leaves a
 * single path for players to implement. ChangePlayState sends +1 or -1, so a listener can sum them
 * to count running requests.
 */
#include "ui/UiBaseAnimUtil.h"

namespace Quillmont::Core::Ui {

void UiBaseAnimUtil::Play() {
    Play(PlayStateCallback{});
}

void UiBaseAnimUtil::PlayByIndex(int index) {
    PlayByIndex(index, PlayStateCallback{});
}

void UiBaseAnimUtil::PlayByType(AnimType type) {
    PlayByType(type, PlayStateCallback{});
}

void UiBaseAnimUtil::PlayRandom() {
    PlayRandom(PlayStateCallback{});
}

void UiBaseAnimUtil::ChangePlayState(const PlayStateCallback& playState, bool isInc) {
    if (playState) playState(isInc ? 1 : -1);
}

void UiBaseAnimUtil::OnPlayEnded(const PlayStateCallback& playState) {
    ChangePlayState(playState, false);
}

}  // namespace Quillmont::Core::Ui
