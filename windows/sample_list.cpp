/*
 * Turns kNames into the main window's starting text by appending each name, in array order,
 * followed by CR LF. Repeated names stay in on purpose, so the filter has something to remove.
 */
#include "sample_list.h"

#include <array>
#include <string_view>

namespace {

// No name occurs inside an earlier one, so the filter keeps every first
// occurrence and drops every repetition.
constexpr std::array<std::u16string_view, 97> kNames = {
    u"张伟明", u"王秀英", u"李建国", u"刘海燕", u"陈志强",   u"杨丽娟", u"李建国", u"赵文博", u"黄晓东", u"周雅琴",
    u"吴俊杰", u"徐佳怡", u"孙浩然", u"马晓燕", u"刘海燕",   u"朱文静", u"胡国庆", u"郭子涵", u"何雨欣", u"高振华",
    u"林思远", u"罗美玲", u"郑家豪", u"吴俊杰", u"梁晓峰",   u"谢婉婷", u"宋立新", u"唐诗韵", u"许志伟", u"韩梦洁",
    u"黄晓东", u"林思远", u"冯建军", u"邓晓光", u"胡国庆",   u"赵文博", u"宋立新", u"许志伟", u"韩梦洁", u"曹雪梅",
    u"彭宇航", u"罗美玲", u"曾凡超", u"肖雨桐", u"田明辉",   u"董晓雯", u"肖雨桐", u"袁嘉诚", u"潘玉兰", u"冯建军",
    u"于洪涛", u"刘海燕", u"杨丽娟", u"黄晓东", u"杨丽娟",   u"蒋欣怡", u"蔡文龙", u"董晓雯", u"余晓丽", u"杜明远",
    u"陈志强", u"朱文静", u"刘海燕", u"袁嘉诚", u"李建国",   u"胡国庆", u"袁嘉诚", u"余晓丽", u"叶青松", u"许志伟",
    u"潘玉兰", u"于洪涛", u"程子轩", u"董晓雯", u"苏婉清",   u"魏建平", u"刘海燕", u"于洪涛", u"陈志强", u"袁嘉诚",
    u"刘海燕", u"吴俊杰", u"吕嘉欣", u"韩梦洁", u"郑家豪",   u"潘玉兰", u"丁志刚", u"任雨萱", u"冯建军", u"欧阳晓峰",
    u"郭子涵", u"杜明远", u"余晓丽", u"于洪涛", u"司马思源", u"周雅琴", u"潘玉兰",
};

} // namespace

QString sampleList()
{
    QString text;
    for (const std::u16string_view name : kNames) {
        text += QStringView(name);
        // The break follows every name, the last included, so 97 names give 97 line ends and the
        // text ends with one.
        text += QStringLiteral("\r\n");
    }
    return text;
}
