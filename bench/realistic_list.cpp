/*
 * Builds lists of sign-up entries that repeat exactly for a given seed, from fixed tables of
 * characters and names and a seeded generator. GivenPool filters the given-name characters against
 * the surname table. RealisticEntries makes each entry one of four kinds: a repeat of an earlier
 * entry, a Chinese name, a Latin "First Last" name, or an eleven-digit number. Join lays the
 * entries out with CR LF between them.
 */
#include "realistic_list.h"

#include <string_view>

namespace bench {

namespace {

// Surnames first: the generator favours the front of the pool.
constexpr std::u16string_view kSurnames
    = u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈"
      u"姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤";
// Each compound surname takes two consecutive units, so a pick must start at an even offset: the
// 12 units give 6 names.
constexpr std::u16string_view kCompoundSurnames = u"欧阳司马诸葛上官东方慕容";
constexpr std::u16string_view kGivenRaw
    = u"伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超霞平刚桂兰玉萍红华建国文辉鹏飞亮成宇浩然子轩梓涵欣怡思雨嘉琪佳慧"
      u"晨博俊志豪天佑一诺雪梅海燕春小金凤丹婷雅琴翠花德福永胜晓东宏振家乐熙睿泽若曦语嫣紫萱梦诗可馨依妍桐彤萌"
      u"晴瑶婉宁安康泰和顺祥瑞虎豹鸾鹤松柏竹菊荷莲芝蕙蓉芬芸芮茜莉蕾薇娅婕妮娇媛婵娥姝姣妙好如意心悦怀念远高方正"
      u"直清白素朴真善美琳琦瑜璇珊琼瑾瑛璐环珍珠宝贵富荣昌盛兴旺发达通利益民生邦宪法律令章典范威武毅坚锋锐兵卫保"
      u"守护卿相臣君侯伯仲叔季孟长幼少壮老新旧夏秋冬西南北中上下左右前后山川河湖江波涛浪潮汐沙石岩峰岭峻岳嵩林森"
      u"木树根叶枝果实种苗禾稻麦粮米银铜铁钢锡铭钧铎钰锦镇鑫鸿鸣凯旋捷歌颂扬帆航舟船车马骏骐骥驰骋腾跃翔鹰雁鸽鹃"
      u"莺雀凰麟龟蛟虬彪炳耀煌灿烂光晶莹璀璨星辰月日旭昊晟晖晗晔晋晏景智聪颖灵逸潇洒放雄壮阔宽广大精深厚重稳健沉"
      u"淡泊致源恩惠润滋养育培植立设创造开拓进取奋斗勤劳俭诚信仁义礼孝悌忠恕廉耻温柔贤淑端庄娴婀霖雯露霓彩蓓蕊芊菲琬";

constexpr std::u16string_view kFirstNames[] = {
    u"James",   u"Mary",     u"John",    u"Linda",   u"Robert",  u"Susan",   u"Michael", u"Karen",
    u"David",   u"Lisa",     u"William", u"Nancy",   u"Richard", u"Betty",   u"Joseph",  u"Sandra",
    u"Thomas",  u"Ashley",   u"Charles", u"Emily",   u"Daniel",  u"Donna",   u"Matthew", u"Michelle",
    u"Anthony", u"Carol",    u"Mark",    u"Amanda",  u"Paul",    u"Melissa", u"Steven",  u"Deborah",
    u"Andrew",  u"Laura",    u"Kevin",   u"Rebecca", u"Brian",   u"Sharon",  u"George",  u"Cynthia",
    u"Edward",  u"Kathleen", u"Ryan",    u"Amy",     u"Jacob",   u"Anna",    u"Gary",    u"Emma",
    u"Eric",    u"Olivia",   u"Jason",   u"Sophia",  u"Peter",   u"Grace",   u"Henry",   u"Chloe",
};
constexpr std::u16string_view kLastNames[] = {
    u"Smith",    u"Johnson",   u"Williams", u"Brown",   u"Jones",    u"Garcia",   u"Miller", u"Davis",    u"Rodriguez",
    u"Martinez", u"Hernandez", u"Lopez",    u"Wilson",  u"Anderson", u"Thomas",   u"Taylor", u"Moore",    u"Jackson",
    u"Martin",   u"Lee",       u"Thompson", u"White",   u"Harris",   u"Clark",    u"Lewis",  u"Robinson", u"Walker",
    u"Young",    u"Allen",     u"King",     u"Wright",  u"Scott",    u"Green",    u"Baker",  u"Adams",    u"Nelson",
    u"Hill",     u"Campbell",  u"Mitchell", u"Roberts", u"Carter",   u"Phillips", u"Evans",  u"Turner",   u"Parker",
    u"Collins",  u"Edwards",   u"Stewart",  u"Morris",  u"Murphy",   u"Cook",     u"Rogers", u"Chen",     u"Wang",
};

std::u16string GivenPool()
{
    std::u16string pool;
    for (const char16_t c : kGivenRaw) {
        // Skips any character in the surname table or already taken, so the pool has no repeats
        // and shares no character with the surnames.
        if (kSurnames.find(c) == std::u16string_view::npos && pool.find(c) == std::u16string::npos)
            pool += c;
    }
    return pool;
}

} // namespace

std::size_t CharacterPoolSize()
{
    // The pool is rebuilt on each call, so this costs as much as the filtering in GivenPool.
    return kSurnames.size() + GivenPool().size();
}

std::vector<std::u16string> RealisticEntries(std::size_t count, std::uint64_t seed)
{
    // Built once, on the first call, and shared by every later call.
    static const std::u16string given = GivenPool();
    Random r(seed);
    std::vector<std::u16string> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The first entry can never be a repeat. A repeat copies an earlier entry chosen
        // uniformly, and that entry may itself be a repeat.
        if (!list.empty() && r.Below(100) < 30) {
            list.push_back(list[r.Below(list.size())]);
            continue;
        }
        std::u16string entry;
        // A kind below 80 gives a Chinese name, 80 to 89 a Latin name, and the rest a number.
        const std::size_t kind = r.Below(100);
        if (kind < 80) {
            if (r.Below(100) < 2) {
                entry = kCompoundSurnames.substr(2 * r.Below(kCompoundSurnames.size() / 2), 2);
            } else {
                // Squaring u pushes the index toward the front of the table: u = 0.5 gives 0.25 ×
                // 100 = index 25.
                const double u = r.Unit();
                entry = kSurnames[static_cast<std::size_t>(u * u * static_cast<double>(kSurnames.size()))];
            }
            // There are one or two given characters, so names run from two to four characters,
            // compound surnames included.
            const std::size_t givenLength = r.Below(100) < 30 ? 1 : 2;
            for (std::size_t k = 0; k < givenLength; ++k)
                entry += given[r.Below(given.size())];
        } else if (kind < 90) {
            entry = kFirstNames[r.Below(std::size(kFirstNames))];
            entry += u' ';
            entry += kLastNames[r.Below(std::size(kLastNames))];
        } else {
            entry = u"1";
            // The second digit is '3' plus a value below 7, so it falls between 3 and 9.
            entry += static_cast<char16_t>(u'3' + r.Below(7));
            for (int k = 0; k < 9; ++k)
                entry += static_cast<char16_t>(u'0' + r.Below(10));
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// An empty list gives an empty string. There is no separator after the last entry.
std::u16string Join(const std::vector<std::u16string> &list)
{
    std::u16string text;
    std::size_t total = 0;
    for (const auto &e : list)
        total += e.size() + 2;
    text.reserve(total);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += u"\r\n";
        text += list[i];
    }
    return text;
}

} // namespace bench
