// The chat envelope on the wire and the sticker catalogue built from a table.

#include "Services/Account/AccountFixture.h"

#include "Core/Json/JsonCodec.h"
#include "Services/MessagingService.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Models::Messaging;
using Palquin::Platform::UI::Sprite;
using Palquin::Platform::UI::SpritePtr;
using Palquin::Testing::LoopbackReply;

namespace {

// Tests messages as two layers of JSON and stickers as a catalogue computed from a small hand-made
// table. Encoding and decoding need no catalogue; sticker lookups give real entries once
// LoadStickers has run. The account service of the fixture carries an encoded message to the local
// server and back, and its account data decides which locked packs are open.
class MessagingServiceTest : public Palquin::Testing::AccountFixture {
protected:
    SpritePtr a = Sprite::Create("a"), b = Sprite::Create("b"), c = Sprite::Create("c"), d = Sprite::Create("d");
    SpritePtr placeholder = Sprite::Create("unsupported");
    StickerDatabase table;
    Palquin::Testing::UnusedShop shop;
    std::unique_ptr<MessagingService> messaging;

    // The base goes first because the messaging service is built on *account, which has to exist
    // by then.
    void SetUp() override {
        AccountFixture::SetUp();
        // Pack 3: a, (empty), b. Pack 1 locked: c. Pack 3 again, merged: d at index 4. A pack without pictures.
        table.packs = std::vector<StickerPackDescriptor>{
            {3, true, std::vector<SpritePtr>{a, nullptr, b}},
            {1, false, std::vector<SpritePtr>{c}},
            {3, false, std::vector<SpritePtr>{nullptr, nullptr, nullptr, nullptr, d}},
            {9, true, std::nullopt},
        };
        table.unsupportedSticker = placeholder;
        // Later tests change table in place and call LoadStickers again. That works because the
        // service reads this same object at each load and not a copy taken here.
        messaging = std::make_unique<MessagingService>(json, shop, *account, table);
    }
    // Dropped before the base drops the account service it was built on.
    void DropServices() override {
        messaging.reset();
        AccountFixture::DropServices();
    }
};

}  // namespace

TEST_F(MessagingServiceTest, EnvelopesTravelAsTypeAndTheInnerJsonAsAString) {
    // readBack is separate from text because the trip can lose something: "" comes back as no text
    // at all.
    struct Case {
        const char* name;
        std::optional<std::string> text;
        const char* wire;
        std::optional<std::string> readBack;
    };
    // The inner object is serialised first and then written as a string, so a quote in the text is
    // escaped twice: \" inside, \\\" on the wire. Empty and absent text leave the member out,
    // giving "{}". A text of emoji alone still writes its member and reads back as "".
    const Case cases[] = {
        {"text", "abc", R"({"type":0,"value":"{\"text\":\"abc\"}"})", "abc"},
        {"quotes and Persian", "سلام \"x\"", R"({"type":0,"value":"{\"text\":\"سلام \\\"x\\\"\"}"})", "سلام \"x\""},
        // Characters outside the basic plane vanish.
        {"emoji inside", "hi \xF0\x9F\x98\x80!", R"({"type":0,"value":"{\"text\":\"hi !\"}"})", "hi !"},
        {"only emoji", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89", R"({"type":0,"value":"{\"text\":\"\"}"})", ""},
        {"empty", "", R"({"type":0,"value":"{}"})", std::nullopt},
        {"none", std::nullopt, R"({"type":0,"value":"{}"})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wire = messaging->EncodeText(c.text);
        EXPECT_EQ(wire, c.wire);
        MessageModel back = messaging->Decode(wire);
        EXPECT_EQ(back.type, MessageType::Text);
        EXPECT_EQ(messaging->GetTextFromMessage(back), c.readBack);
        // The getters check the type of the message, so asking a text message for a sticker throws
        // instead of returning a made-up id.
        EXPECT_THROW(messaging->GetStickerFromMessage(back), std::invalid_argument);
    }

    // No catalogue is loaded in this test: an id is encoded as given, without a check that such a
    // sticker exists.
    const std::string sticker = messaging->EncodeSticker(3002);
    EXPECT_EQ(sticker, R"({"type":1,"value":"{\"id\":3002}"})");
    MessageModel back = messaging->Decode(sticker);
    EXPECT_EQ(back.type, MessageType::Sticker);
    EXPECT_EQ(messaging->GetStickerFromMessage(back), 3002);
    EXPECT_THROW(messaging->GetTextFromMessage(back), std::invalid_argument);
    EXPECT_EQ(messaging->Encode(messaging->CreateStickerModel(1005)), R"({"type":1,"value":"{\"id\":1005}"})");

    // What another client wrote: members in any order and unknown members are read.
    MessageModel other = messaging->Decode(R"({"Value":"{\"id\":7,\"x\":1}","extra":true,"type":1})");
    // "Value" with a capital is accepted for value, so member names match regardless of case.
    EXPECT_EQ(messaging->GetStickerFromMessage(other), 7);

    // Empty text and null read as an empty text message.
    for (const char* empty : {"", "null"}) {
        SCOPED_TRACE(empty);
        MessageModel m = messaging->Decode(empty);
        EXPECT_EQ(m.type, MessageType::Text);
        EXPECT_EQ(messaging->GetTextFromMessage(m), std::nullopt);
    }
    // Broken syntax, an array in place of an object and a type that is not a number all raise the
    // same JsonError. It is distinct from the invalid_argument of a wrong getter.
    for (const char* bad : {"not json", "[1,2]", R"({"type":"x"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(messaging->Decode(bad), Core::Json::JsonError);
    }
}

TEST_F(MessagingServiceTest, EnvelopesSurviveTheServerRoundTrip) {
    std::string stored;
    // The route keeps the message exactly as the server received it, so the reply below can return
    // the same text.
    server.Route("POST", ApiPath("Users/SendMessage"), [&](const Palquin::Testing::LoopbackRequest& r) {
        auto body = Core::Json::JsonService().Deserialize<WebApi::Models::Account::SendMessageRequestApiInput>(r.body);
        stored = body && body->message ? *body->message : "";
        return LoopbackReply::Envelope(0, "");
    });
    Run<Infrastructure::ServiceResponse<>>(
        [&](auto cb) { return account->SendMessage(8, messaging->EncodeText("salam \xF0\x9F\x98\x80"), cb); });
    ASSERT_FALSE(stored.empty());
    // The envelope is itself JSON text. Serialize quotes and escapes it once more; pasted in raw,
    // its own quotes would end the string early.
    server.Route("GET", ApiPath("Users/GetChat"),
                 LoopbackReply::Envelope(0, "",
                                         R"([{"message":)" + Core::Json::JsonService().Serialize(stored) +
                                             R"(,"senderUserId":77,"receiverUserId":8}])"));
    auto chat = Run<Infrastructure::ServiceResponse<std::vector<Models::Account::ChatServiceOutput>>>(
        [&](auto cb) { return account->GetChat(8, cb); });
    ASSERT_TRUE(chat && chat->output.size() == 1u && chat->output[0].message);
    // The emoji is gone, but the space before it stays.
    EXPECT_EQ(messaging->GetTextFromMessage(messaging->Decode(*chat->output[0].message)),
              std::optional<std::string>("salam "));
}

// A sticker id is the pack id times 1000 plus the slot: pack 3, slot 2 gives 3002.
TEST_F(MessagingServiceTest, TheCatalogueNumbersStickersByPackAndSlot) {
    EXPECT_FALSE(messaging->stickers());
    // A lookup before the first load does not fail; it answers with the placeholder's id.
    EXPECT_EQ(messaging->GetSticker(3000).id, UnsupportedStickerId);
    messaging->LoadStickers();

    ASSERT_TRUE(messaging->stickers() && messaging->stickerPacks() && messaging->unsupportedSticker());
    std::vector<std::int32_t> ids;
    for (const auto& [id, s] : *messaging->stickers()) ids.push_back(id);
    // An empty slot yields no sticker but still uses up its number, so 3001 is missing and b keeps
    // 3002. The later row of pack 3 adds slot 4 as 3004. -1000 is the placeholder's own entry.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{-1000, 1000, 3000, 3002, 3004}));
    EXPECT_EQ(messaging->GetSticker(3002), (StickerDescriptor{3002, 3, b}));
    EXPECT_EQ(messaging->GetSticker(3004).sprite, d);

    std::vector<std::int32_t> packs;
    for (const auto& [id, stickers] : *messaging->stickerPacks()) packs.push_back(id);
    // Pack 9 has no pictures and gets no entry, and the placeholder does not count as a pack.
    EXPECT_EQ(packs, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(messaging->stickerPacks()->at(3).size(), 3u);
    EXPECT_EQ(messaging->stickerPacks()->at(3).back().id, 3004);
    // The icon of a pack is its first sticker's picture; an unknown pack gives null.
    EXPECT_EQ(messaging->GetPackIcon(3), a);
    EXPECT_EQ(messaging->GetPackIcon(42), nullptr);

    // Three ways to miss: the placeholder's own id, an empty slot and a pack that does not exist.
    for (std::int32_t unknown : {-1000, 3001, 5000}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(messaging->GetSticker(unknown), (StickerDescriptor{-1000, -1000, placeholder}));
    }

    // Without a placeholder picture the first loaded sticker stands in.
    table.unsupportedSticker = nullptr;
    messaging->LoadStickers();
    // First means table order: a from pack 3 is chosen, although c has the lower id 1000.
    EXPECT_EQ(messaging->GetSticker(5000).sprite, a);
    // A table without packs: only the placeholder, without a picture.
    table.packs.reset();
    messaging->LoadStickers();
    EXPECT_EQ(messaging->stickers()->size(), 1u);
    EXPECT_TRUE(messaging->stickerPacks()->empty());
    // A reload replaces the catalogue, so 3000 from the earlier loads is gone.
    EXPECT_EQ(messaging->GetSticker(3000), (StickerDescriptor{-1000, -1000, nullptr}));
}

TEST_F(MessagingServiceTest, APackIsAvailableWhenUnlockedByDefaultOrHeldByTheAccount) {
    messaging->LoadStickers();
    auto available = [&] {
        std::vector<std::int32_t> ids;
        for (const auto& [id, stickers] : messaging->GetAvailableStickerPacks()) ids.push_back(id);
        return ids;
    };
    // Without game data only the default packs; the first row of a pack id decides.
    EXPECT_EQ(available(), (std::vector<std::int32_t>{3}));
    LoadGameData(R"("stickerPacks":[5],)");
    // Holding pack 5 changes nothing, because the table has no such pack.
    EXPECT_EQ(available(), (std::vector<std::int32_t>{3}));
    // The account is changed in place and the next call sees it: availability is worked out on
    // request, with no reload of the stickers.
    Account()->stickerPacks.push_back(1);
    EXPECT_EQ(available(), (std::vector<std::int32_t>{1, 3}));
}
