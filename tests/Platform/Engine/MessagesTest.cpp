#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/Runtime.h"
#include "support/RuntimeFixture.h"

namespace Palquin::Platform::Engine {
namespace {

using Palquin::Testing::RuntimeFixture;

class Page : public Component {
public:
    std::vector<std::string> calls;
    static void DeclareMessages(MessageTable& t) {
        t.Add("OnShow", &Page::OnShow);
        t.Add("SetTitle", &Page::SetTitle);
        t.Add("SetCount", &Page::SetCount);
        t.Add("SetAlpha", &Page::SetAlpha);
    }
    void OnShow() { calls.push_back("OnShow"); }
    void SetTitle(const std::string& s) { calls.push_back("SetTitle:" + s); }
    void SetCount(std::int32_t n) { calls.push_back("SetCount:" + std::to_string(n)); }
    void SetAlpha(float a) { calls.push_back("SetAlpha:" + std::to_string(static_cast<int>(a * 100))); }
};

// Inherits the base's names and adds one.
class ShopPage : public Page {
public:
    static void DeclareMessages(MessageTable& t) {
        Page::DeclareMessages(t);
        t.Add("Commit", &ShopPage::Commit);
    }
    void Commit() { calls.push_back("Commit"); }
};

class Silent : public Component {};

TEST_F(RuntimeFixture, MessagesReachEveryComponentThatAnswersTheName) {
    struct Case {
        const char* name;
        const char* message;
        MessageArg arg;
        std::vector<std::string> page;
        std::vector<std::string> shop;
        bool answered;
    };
    const Case cases[] = {
        {"no argument", "OnShow", {}, {"OnShow"}, {"OnShow"}, true},
        {"text", "SetTitle", std::string("x"), {"SetTitle:x"}, {"SetTitle:x"}, true},
        {"int", "SetCount", std::int32_t{3}, {"SetCount:3"}, {"SetCount:3"}, true},
        {"float", "SetAlpha", 0.5f, {"SetAlpha:50"}, {"SetAlpha:50"}, true},
        {"missing argument gives the default", "SetCount", {}, {"SetCount:0"}, {"SetCount:0"}, true},
        {"argument to a parameterless method is ignored", "OnShow", std::int32_t{1}, {"OnShow"}, {"OnShow"}, true},
        {"wrong argument type does not answer", "SetCount", std::string("3"), {}, {}, false},
        {"derived name only on the derived class", "Commit", {}, {}, {"Commit"}, true},
        {"unknown name", "Nope", {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create("page");
        auto* page = o->AddComponent<Page>();
        o->AddComponent<Silent>();
        auto* shop = o->AddComponent<ShopPage>();
        EXPECT_EQ(o->SendMessage(c.message, c.arg, SendMessageOptions::DontRequireReceiver), c.answered);
        EXPECT_EQ(page->calls, c.page);
        EXPECT_EQ(shop->calls, c.shop);
        Object::Destroy(o);
    }
    EXPECT_TRUE(Logs(LogType::Error).empty()) << "DontRequireReceiver never reports";
}

TEST_F(RuntimeFixture, ARequiredReceiverThatNobodyAnswersIsAnError) {
    GameObject* o = GameObject::Create("page");
    auto* page = o->AddComponent<Page>();
    EXPECT_TRUE(o->SendMessage("OnShow"));
    EXPECT_TRUE(Logs(LogType::Error).empty());
    EXPECT_FALSE(o->SendMessage("Missing"));
    EXPECT_EQ(Logs(LogType::Error), std::vector<std::string>{"SendMessage Missing has no receiver!"});
    // A disabled component still answers; an inactive object does not.
    page->SetEnabled(false);
    EXPECT_TRUE(o->SendMessage("OnShow"));
    o->SetActive(false);
    EXPECT_FALSE(o->SendMessage("OnShow"));
    EXPECT_EQ(Logs(LogType::Error).size(), 2u);
    // The registry itself, as animation events use it, ignores the active flag.
    EXPECT_EQ(Messages::Dispatch(*o, "OnShow"), 1u);
}

TEST_F(RuntimeFixture, BroadcastReachesActiveDescendants) {
    GameObject* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root)->AddComponent<Page>();
    auto* b = GameObject::Create("b", root, false)->AddComponent<Page>();
    auto* c = GameObject::Create("c", a->gameObject())->AddComponent<Page>();
    EXPECT_TRUE(root->BroadcastMessage("SetCount", std::int32_t{7}));
    EXPECT_EQ(a->calls, std::vector<std::string>{"SetCount:7"});
    EXPECT_TRUE(b->calls.empty());
    EXPECT_EQ(c->calls, std::vector<std::string>{"SetCount:7"});
    EXPECT_FALSE(root->BroadcastMessage("Nope"));
    EXPECT_EQ(Logs(LogType::Error), std::vector<std::string>{"BroadcastMessage Nope has no receiver!"});
}

}  // namespace
}  // namespace Palquin::Platform::Engine
