#pragma once

// Keeps the shell's page area below the header while the header shows, so no
// page is drawn under it: a page with a header of its own (the match chat's
// opponent and menu), or a top row (the match page's "VS"), is seen whole. It
// follows the header's height as its motion grows and shrinks it, once a frame
// after the updates, and gives the whole area back while the header is hidden.
//
//   ContentBelowHeader::Build(pages, {.header = header});   // siblings under one canvas
//
// The area is stretched over its parent; only its top edge moves. Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Presentation::HomePage::Header {

class Header;

class ContentBelowHeader : public Platform::Engine::Component {
public:
    // The header the area keeps below; built after the area (it is drawn over it).
    struct Links {
        Platform::Engine::Weak<Header> header{};
    };
    // Keeps `area` below the linked header.
    static ContentBelowHeader* Build(Platform::Engine::GameObject* area, Links links);

    // The inset from the top, in the parent's units, that the header asks for now.
    float TopInset() const;

protected:
    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();

    Links links_;
};

}  // namespace Palquin::Presentation::HomePage::Header
