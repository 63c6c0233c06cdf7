/*
 * Loads UI templates from JSON written to a temporary content folder and checks the components
 * that come out. Load takes the text through the whole path: file, Assets::LoadTemplate, then an
 * instance under a new canvas. One test reads nearly every widget field of the card back from the
 * live objects, others cover the relative paths that link widgets to each other. The parameterised
 * cases feed in one broken component each and expect no template and a logged error that names the
 * field.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {
namespace {

// A small settings card: a column of a button, two grouped toggles and a volume slider.
constexpr const char* kCard = R"({
    "type": "Template", "name": "Card",
    "components": [
        {"type": "RectTransform", "sizeDelta": [600, 800], "anchoredPosition": [0, 40]},
        {"type": "Image", "sprite": "panel", "spriteSize": 96, "color": [1, 0.9, 0.8, 1]},
        {"type": "CanvasGroup", "alpha": 0.75},
        {"type": "VerticalLayoutGroup", "padding": [20, 20, 30, 30], "spacing": 12,
         "childAlignment": "UpperCenter"}
    ],
    "children": [
        {"name": "Play", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 120]},
            {"type": "Image", "sprite": "button"},
            {"type": "Button", "colors": {"pressed": [0.5, 0.5, 0.5, 1], "fadeDuration": 0}}
        ], "children": [
            {"name": "Label", "components": [
                {"type": "Text", "text": "领取", "fontSize": 48, "bold": true, "alignment": "MiddleLeft",
                 "shadow": {"color": [0, 0, 0, 0.3], "offset": [0, -4]}}
            ]}
        ]},
        {"name": "Options", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 100]},
            {"type": "ToggleGroup", "allowSwitchOff": false}
        ], "children": [
            {"name": "Music", "components": [
                {"type": "Image", "sprite": "circle", "imageType": "Simple"},
                {"type": "Toggle", "isOn": true, "checkmark": "Tick", "group": ".."}
            ], "children": [{"name": "Tick", "components": [{"type": "Image", "sprite": "check"}]}]},
            {"name": "Sound", "components": [
                {"type": "Image"},
                {"type": "Toggle", "checkmark": "Tick", "group": "..", "targetGraphic": "Tick"}
            ], "children": [{"name": "Tick", "components": [{"type": "Image", "sprite": "check"}]}]}
        ]},
        {"name": "Volume", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 40]},
            {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 6.6,
             "fillRect": "Fill", "interactable": false}
        ], "children": [
            {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "progress_fill"}]}
        ]}
    ]
})";

class UiTemplateTest : public ::testing::Test {
protected:
    // The content root must point at this fixture's folder before a template is loaded, since the
    // asset paths are relative to it. The 1080x1920 screen fixes the size the canvas is laid out
    // for.
    UiTemplateTest() {
        Screen::Get().SetSize(1080, 1920);
        Assets::SetContentRoot(m_content.Root());
    }

    // Returns the instance's root object. It throws when the template is null because gtest's
    // ASSERT macros work only in functions returning void. The file name is fixed, so a second
    // call in one test would overwrite the first card.
    GameObject& Load(const char* text) {
        m_content.Write("Layouts/UI/Card.json", text);
        // The asset path leaves out the .json ending that the written file has.
        auto tmpl = Assets::LoadTemplate("Layouts/UI/Card");
        if (!tmpl) throw std::runtime_error("the card did not load");
        auto& canvas = m_runtime.CreateGameObject("Canvas").AddComponent<Canvas>();
        return m_runtime.Instantiate(*tmpl, &canvas.GetTransform());
    }

    // Declared before the runtime, so it is destroyed after it and the folder outlives the objects
    // made from its files.
    Testing::ContentFolder m_content;
    Runtime m_runtime;
};

TEST_F(UiTemplateTest, ATemplateCarriesTheWidgetsWithTheirFields) {
    GameObject& card = Load(kCard);
    Transform& t = card.GetTransform();
    // The layout group places its children during a frame, so the corners read below need this
    // step first.
    m_runtime.Step(1 / 60.0f);

    auto* rect = card.GetComponent<RectTransform>();
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(600, 800));
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0, 40));
    auto* panel = card.GetComponent<Image>();
    ASSERT_TRUE(panel->GetSprite().Valid()) << "the stock sprite is built";
    // The texture's height follows the template's spriteSize of 96.
    EXPECT_EQ(panel->GetSprite().texture->Height(), 96);
    // The card gives this image no imageType, so Sliced comes from the sprite. Music below uses a
    // stock sprite too but states Simple, and the stated type is kept.
    EXPECT_EQ(panel->GetType(), Image::Type::Sliced) << "sliced stock sprites draw sliced";
    EXPECT_EQ(panel->Color(), glm::vec4(1, 0.9f, 0.8f, 1));
    EXPECT_FLOAT_EQ(card.GetComponent<CanvasGroup>()->Alpha(), 0.75f);
    EXPECT_EQ(t.Find("Options/Music")->GetGameObject().GetComponent<Image>()->GetType(), Image::Type::Simple);

    // The layout placed the button at the top of the padded column.
    auto* play = t.Find("Play")->GetGameObject().GetComponent<RectTransform>();
    glm::vec3 corners[4], cardCorners[4];
    rect->GetWorldCorners(cardCorners);
    play->GetWorldCorners(corners);
    // Corner 1 is a top corner. The group's padding is 30 at the top, and one canvas unit is one
    // world unit here, so the button starts 30 below the card's top edge.
    EXPECT_NEAR(corners[1].y, cardCorners[1].y - 30, 1e-3f);

    auto* button = t.Find("Play")->GetGameObject().GetComponent<Button>();
    EXPECT_EQ(button->Colors().pressed, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The card names no targetGraphic for the button, so it falls back to the Image on the same
    // object.
    EXPECT_EQ(button->TargetGraphic(), t.Find("Play")->GetGameObject().GetComponent<Image>());
    auto* label = t.Find("Play/Label")->GetGameObject().GetComponent<Text>();
    EXPECT_EQ(label->GetText(), "领取");
    EXPECT_FLOAT_EQ(label->FontSize(), 48);
    EXPECT_TRUE(label->Bold() && label->HasShadow());
    EXPECT_EQ(label->GetAlignment(), Alignment::MiddleLeft);

    auto* music = t.Find("Options/Music")->GetGameObject().GetComponent<Toggle>();
    auto* sound = t.Find("Options/Sound")->GetGameObject().GetComponent<Toggle>();
    auto* group = t.Find("Options")->GetGameObject().GetComponent<ToggleGroup>();
    // The template's group path ".." is resolved from the toggle's object, which leads to its
    // parent, Options.
    EXPECT_EQ(music->Group(), group);
    // Here the template does name a graphic, and it wins over the Image that Sound carries itself.
    EXPECT_EQ(sound->TargetGraphic(), t.Find("Options/Sound/Tick")->GetGameObject().GetComponent<Image>());
    EXPECT_TRUE(music->Checkmark()->Enabled());
    EXPECT_FALSE(sound->Checkmark()->Enabled()) << "an off toggle hides its checkmark";
    // Music starts on, so switching Sound on must make the group switch Music off, and its
    // checkmark with it.
    sound->SetIsOn(true);
    EXPECT_FALSE(music->IsOn()) << "the template's group makes them one choice";
    EXPECT_FALSE(music->Checkmark()->Enabled());

    auto* volume = t.Find("Volume")->GetGameObject().GetComponent<Slider>();
    // The template's 6.6 lies within 0 to 10 and becomes 7 because wholeNumbers is set.
    EXPECT_FLOAT_EQ(volume->Value(), 7) << "clamped and rounded like a set value";
    EXPECT_FALSE(volume->Interactable());
    // An assertion rather than an expectation, because the next check dereferences the fill rect.
    ASSERT_EQ(volume->FillRect(), t.Find("Volume/Fill")->GetGameObject().GetComponent<RectTransform>());
    // 7 on a range of 0 to 10 is 0.7, which becomes the right anchor of the fill.
    EXPECT_NEAR(volume->FillRect()->AnchorMax().x, 0.7f, 1e-5f) << "the fill shows the value";
}

// A checkmark path that leads nowhere is reported but does not stop the loading: Load would throw
// if no template came back. The message starts with the object's name, Lone.
TEST_F(UiTemplateTest, APathToNothingIsLoggedWithTheObjectAndField) {
    // Must exist before Load runs, or the error would be logged with nothing capturing it.
    LogCapture log;
    Load(R"({"type": "Template", "name": "Lone",
             "components": [{"type": "Image"}, {"type": "Toggle", "checkmark": "Tick"}]})");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Lone: checkmark \"Tick\" leads to no object"));
}

// The tree is root with children a and b, and c under b. The searches start from a.
TEST(UiComponentTypesTest, RelativePathsGoDownAndUp) {
    Runtime rt;
    GameObject& root = rt.CreateGameObject("root");
    GameObject& a = rt.CreateGameObject("a", &root.GetTransform());
    GameObject& b = rt.CreateGameObject("b", &root.GetTransform());
    GameObject& c = rt.CreateGameObject("c", &b.GetTransform());
    const Transform& from = a.GetTransform();
    EXPECT_EQ(UiComponentTypes::FindRelative(from, ""), &a.GetTransform());
    EXPECT_EQ(UiComponentTypes::FindRelative(from, ".."), &root.GetTransform());
    // Up from a to root, then down through b to c.
    EXPECT_EQ(UiComponentTypes::FindRelative(from, "../b/c"), &c.GetTransform());
    // The first step up reaches root, which has no parent, so the path runs out and gives null
    // rather than stopping at the top.
    EXPECT_EQ(UiComponentTypes::FindRelative(from, "../../.."), nullptr);
    // b is a sibling of a, and a plain name is looked up among the children only.
    EXPECT_EQ(UiComponentTypes::FindRelative(from, "b"), nullptr);
}

// One faulty component: the name labels the test, the component is raw JSON, and the message is
// text the logged error must contain.
struct BadField {
    const char* name;
    const char* component;
    const char* message;
};

// Takes the content folder and Load from the template fixture and adds the parameter, so these
// cases run with the same set-up.
class UiTemplateErrorTest : public UiTemplateTest, public ::testing::WithParamInterface<BadField> {};

// A bad field makes the whole template fail: LoadTemplate returns null and the reason goes to the
// log.
TEST_P(UiTemplateErrorTest, LoadFailsNamingFileAndField) {
    const BadField& c = GetParam();
    // The component is spliced in as the sole entry of the array, which is why the expected
    // messages speak of components[0].
    m_content.Write("Layouts/UI/Bad.json",
                    std::string(R"({"type": "Template", "components": [)") + c.component + "]}");
    LogCapture log;
    EXPECT_EQ(Assets::LoadTemplate("Layouts/UI/Bad"), nullptr);
    // On failure the last captured entry is printed beside the wanted text, which shows at once
    // whether the wording or the field path differs.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
        << "wanted: " << c.message
        << "\n got: " << (log.Entries().empty() ? "nothing" : log.Entries().back().text);
}

// The first case spells out the file path as well; the others start at the component. Nested
// objects are covered by shadow.colour and colors.pressed, where the reported path must reach the
// inner key. GridCount sits just below its limit of 1, while SpriteTooBig is far above its limit
// of 1024. A changed error text in the loaders has to be matched here.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiTemplateErrorTest,
    ::testing::Values(
        BadField{"MisspeltField", R"({"type": "RectTransform", "sizeDelat": [1, 2]})",
                 "content/Layouts/UI/Bad.json: components[0].sizeDelat: unknown field of a RectTransform"},
        BadField{"UnknownSprite", R"({"type": "Image", "sprite": "star_big"})",
                 "components[0].sprite: expected the name of a stock sprite"},
        BadField{"MissingPicture", R"({"type": "Image", "sprite": "icons/none.png"})",
                 "components[0].sprite: expected a readable PNG file under the content folder, "
                 "\"icons/none.png\" is not one"},
        BadField{"NegativeBorder", R"({"type": "Image", "spriteBorder": [1, -1, 0, 0]})",
                 "components[0].spriteBorder: expected four borders in pixels"},
        BadField{"SpriteTooBig", R"({"type": "Image", "spriteSize": 4096})",
                 "components[0].spriteSize: expected a size from 8 to 1024 pixels, got 4096"},
        BadField{"BadAlignment", R"({"type": "Text", "alignment": "centre"})",
                 "components[0].alignment: expected one of \"UpperLeft\""},
        BadField{"ColourNotFour", R"({"type": "Text", "color": [1, 1, 1]})",
                 "components[0].color: expected an array of 4 numbers"},
        BadField{"ShadowKey", R"({"type": "Text", "shadow": {"colour": [0, 0, 0, 1]}})",
                 "components[0].shadow.colour: unknown field"},
        BadField{"ButtonColours", R"({"type": "Button", "colors": {"pressed": "grey"}})",
                 "components[0].colors.pressed: expected an array of 4 numbers"},
        BadField{"SliderDirection", R"({"type": "Slider", "direction": "Up"})",
                 "components[0].direction: expected one of \"LeftToRight\""},
        BadField{"GridCount", R"({"type": "GridLayoutGroup", "constraintCount": 0})",
                 "components[0].constraintCount: expected a count of at least 1, got 0"},
        BadField{"CanvasMode", R"({"type": "Canvas", "renderMode": "World"})",
                 "components[0].renderMode: expected one of \"ScreenSpaceOverlay\", \"ScreenSpaceCamera\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
