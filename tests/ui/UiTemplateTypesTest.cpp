/*
 * Loads UI layouts from JSON text and checks what comes out of them. Each test writes its files
 * into a content folder owned by the fixture, then loads them by path. A good layout is
 * instantiated in a runtime with a known screen and inspected through its components. A bad one
 * must give a null template and log an error that names the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonController.h"
#include "ui/SafeArea.h"

namespace Quillmont::Core::Ui {
namespace {

// A bottom bar kept clear of the home indicator, with an advert button and its two markers.
constexpr const char* kBar = R"({
    "type": "Template", "name": "Bar",
    "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "SafeArea", "topNotSafeAreaMultiplier": 0, "leftNotSafeAreaMultiplier": 0.5}
    ],
    "children": [
        {"name": "Watch", "components": [
            {"type": "Image", "sprite": "button"},
            {"type": "ButtonController", "buttonType": "Ads", "adsIcon": "Camera", "adsDownload": "Spinner",
             "colors": {"pressed": [0.9, 0.9, 0.9, 1]}}
        ], "children": [{"name": "Camera"}, {"name": "Spinner"}]}
    ]
})";

class UiTemplateTypesTest : public ::testing::Test {
protected:
    // Both members are already built when this body runs, so the content root points at an
    // existing folder before a test loads anything.
    UiTemplateTypesTest() { Engine::Assets::SetContentRoot(m_content.Root()); }

    Engine::Testing::ContentFolder m_content;
    Engine::Runtime m_runtime;
};

TEST_F(UiTemplateTypesTest, TheGamesButtonAndSafeAreaComeFromTemplates) {
    Engine::Screen& screen = m_runtime.Module<Engine::Screen>();
    screen.SetSize(1000, 2000);
    screen.SetSafeArea({40, 100, 920, 1800});  // 40 left, 40 right, 100 bottom, 100 top
    m_content.Write("Layouts/UI/Bar.json", kBar);
    // The load path leaves out the .json ending that the write above needs.
    auto tmpl = Engine::Assets::LoadTemplate("Layouts/UI/Bar");
    ASSERT_NE(tmpl, nullptr);
    Engine::GameObject& bar = m_runtime.Instantiate(*tmpl);

    // Half the left inset, none of the top, all of the right and bottom.
    auto* rect = bar.GetComponent<Engine::RectTransform>();
    // Insets become fractions of the 1000 x 2000 screen. Left is 40 / 1000 * 0.5 = 0.02, bottom
    // 100 / 2000 = 0.05, right (40 + 920) / 1000 = 0.96. A top multiplier of 0 leaves that anchor
    // at 1.
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.02f);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, 0.96f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1.0f);

    Engine::Transform& watch = *bar.GetTransform().Find("Watch");
    auto* button = watch.GetGameObject().GetComponent<ButtonController>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetButtonType(), ButtonController::ButtonType::Ads);
    EXPECT_EQ(button->Colors().pressed, glm::vec4(0.9f, 0.9f, 0.9f, 1));
    // The markers the template named are the ones the advert state shows and hides.
    button->ShowAdsStatus(false);
    // Both states are checked, so neither result can come merely from how the children were when
    // created.
    EXPECT_FALSE(watch.Find("Camera")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(watch.Find("Spinner")->GetGameObject().ActiveSelf());
    button->ShowAdsStatus(true);
    EXPECT_TRUE(watch.Find("Camera")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(watch.Find("Spinner")->GetGameObject().ActiveSelf());
}

TEST_F(UiTemplateTypesTest, BadFieldsFailTheLoadNamingThem) {
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "ButtonController", "buttonType": "Video"})",
         "components[0].buttonType: expected one of \"Simple\", \"Setting\", \"Ads\""},
        {R"({"type": "ButtonController", "onClick": "Play"})",
         "components[0].onClick: unknown field of a ButtonController"},
        {R"({"type": "SafeArea", "topMultiplier": 0})",
         "components[0].topMultiplier: unknown field of a SafeArea"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const std::string path = "Layouts/UI/Bad" + std::to_string(n++);
        // The component is placed alone in the list, which is why the expected messages speak of
        // components[0].
        m_content.Write(path + ".json",
                        std::string(R"({"type": "Template", "components": [)") + c.component + "]}");
        // The capture has to exist before the load, since the error is logged during it.
        Engine::LogCapture log;
        EXPECT_EQ(Engine::Assets::LoadTemplate(path), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message));
    }
}

}  // namespace
}  // namespace Quillmont::Core::Ui
