#include "Core/Persistent/Dictionary/PersistentDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Palquin::Core::Persistent::Dictionary::IValue;
using Palquin::Core::Persistent::Dictionary::PersistentDictionary;

enum class Kind { Coin, Avatar, Sticker };

struct Style : IValue<Kind> {
    Kind key = Kind::Coin;
    std::string sprite;
    Style() = default;
    Style(Kind k, std::string s) : key(k), sprite(std::move(s)) {}
    Kind id() const override { return key; }
};

class Styles : public PersistentDictionary<Kind, Style> {
public:
    std::vector<Style> styles;
    mutable int searches = 0;

protected:
    std::span<const Style> values() const override {
        ++searches;
        return styles;
    }
};

struct Flag : IValue<bool> {
    bool key = false;
    int color = 0;
    Flag() = default;
    Flag(bool k, int c) : key(k), color(c) {}
    bool id() const override { return key; }
};

class Flags : public PersistentDictionary<bool, Flag> {
public:
    std::vector<Flag> styles;

protected:
    std::span<const Flag> values() const override { return styles; }
};

TEST(PersistentDictionary, FirstMatchWinsAndEveryLookupIsRemembered) {
    Styles table;
    table.styles = {{Kind::Avatar, "first"}, {Kind::Avatar, "second"}, {Kind::Coin, "coin"}};
    EXPECT_EQ(table.Get(Kind::Avatar).sprite, "first");
    EXPECT_EQ(table[Kind::Avatar].sprite, "first");
    EXPECT_EQ(table.searches, 1);

    // A miss gives the zero entry and is remembered too.
    EXPECT_EQ(table.Get(Kind::Sticker).sprite, "");
    table.styles.push_back({Kind::Sticker, "late"});
    EXPECT_EQ(table.Get(Kind::Sticker).sprite, "");
    EXPECT_EQ(table.searches, 2);
}

TEST(PersistentDictionary, BoolKeysAreIndependent) {
    Flags table;
    table.styles = {{false, 1}, {true, 2}};
    EXPECT_EQ(table.Get(true).color, 2);
    EXPECT_EQ(table.Get(false).color, 1);
}

}  // namespace
