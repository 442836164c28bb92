#pragma once

// The About window: title and version, the author's credit line and the
// community's line, both links to their web sites, and a picture that
// closes the window when clicked.

#include "forms/form.h"

#include <QUrl>

namespace forms {
class Image;
class Label;
} // namespace forms

class Form3 : public forms::Form
{
    Q_OBJECT

public:
    // Owned by `owner`, whose icon it shows.
    explicit Form3(forms::Form &owner);

    static const QUrl kAuthorSite;
    static const QUrl kCommunitySite;

    void Image1_Click();
    void Label1_Click();
    void Label2_Click();

private:
    void Form_Load();

    forms::Form &m_owner;
    forms::Label *const m_Label1; // the credit line, a link to the author's site
    forms::Label *const m_Label2; // the community, a link to its site
    forms::Label *const m_Label3; // title and version
    forms::Image *const m_Image1; // below the visible area; a click closes the window
};
