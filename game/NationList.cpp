/*
 * Turns a country or province code into its display text by indexing one of two constant tables.
 * The returned pointers are to string literals, which live for the whole program and are not freed
 * by callers.
 */
#include "game/NationList.h"

namespace {

// The order is part of the data: inserting or moving an entry shifts the code of those after it.
// The last entry, at index 75, is the one NATION_OTHER names.
const TCHAR* const kNations[] = {
    u"中国 China", u"中华台北 Chinese Taipei", u"日本 Japan", u"俄罗斯 Russia", u"爱沙尼亚 Estonia", u"芬兰 Finland", u"韩国 Korea",
    u"瑞典 Sweden", u"加拿大 Canada", u"捷克 Czech", u"波兰 Poland", u"乌兹别克斯坦 Uzbekistan", u"乌克兰 Ukraine", u"美国 U.S.A",
    u"阿根廷 Argentina", u"巴西 Brazil", u"智利 Chile", u"哥伦比亚 Colombia", u"哥斯达黎加 Costa Rica", u"古巴 Cuba", u"厄瓜多尔 Ecuador",
    u"墨西哥 Mexico", u"乌拉圭 Uruguay", u"巴拉圭 Paraguay", u"玻利维亚 Bolivia", u"秘鲁 Peru", u"委内瑞拉 Venezuela", u"牙买加 Jamaica",
    u"澳大利亚 Australia", u"新西兰 New Zealand", u"英国 U.K.", u"法国 France", u"德国 Germany", u"意大利 Italy", u"西班牙 Spain",
    u"葡萄牙 Portugal", u"荷兰 Netherlands", u"比利时 Belgium", u"希腊 Greece", u"挪威 Norway", u"丹麦 Denmark", u"瑞士 Switzerland",
    u"土耳其 Turkey", u"保加利亚 Bulgaria", u"匈牙利 Hungary", u"爱尔兰 Ireland", u"克罗地亚 Croatia", u"罗马尼亚 Romania", u"泰国 Thailand",
    u"越南 Vietnam", u"马来西亚 Malaysia", u"新加坡 Singapore", u"印度 India", u"朝鲜 North Korea", u"巴基斯坦 Pakistan",
    u"蒙古 Mongolia", u"印度尼西亚 Idonesia", u"伊朗 Iran", u"沙特阿拉伯 Saudiarabia", u"伊拉克 Iraq", u"卡塔尔 Qatar",
    u"阿联酋 U.A.Emirates", u"科威特 Kuwait", u"阿曼 Oman", u"巴林 Bahrain", u"约旦 Jordan", u"黎巴嫩 Lebanon", u"也门 Yemen",
    u"以色列 Israel", u"南非 South Africa", u"埃及 Egypt", u"喀麦隆 Cameroon", u"尼日利亚 Nigeria", u"加纳 Ghana", u"摩洛哥 Morocco",
    u"其他地区 Other",
};

// Entry 0 is the text for not showing a province, so code 0 gives a string and not null.
const TCHAR* const kProvinces[] = {
    u"不显示省份", u"安徽 Anhui", u"北京 Beijing", u"重庆 Chongqing", u"福建 Fujian", u"甘肃 Gansu", u"广东 Guangdong", u"广西 Guangxi",
    u"贵州 Guizhou", u"海南 Henan", u"河北 Hebei", u"黑龙江 Heilongjiang", u"河南 Henan", u"湖北 Hubei", u"湖南 Hunan",
    u"江苏 Jiangsu", u"江西 Jiangxi", u"吉林 Jilin", u"辽宁 Liaoning", u"内蒙古 Neimenggu", u"宁夏 Ningxia", u"青海 Qinghai",
    u"山东 Shandong", u"上海 Shanghai", u"山西 Shanxi", u"陕西 Shanxi", u"四川 Sichuan", u"天津 Tianjin", u"新疆 Xinjiang",
    u"西藏 Xizang", u"云南 Yunnan", u"浙江 Zhejiang", u"香港 HongKong", u"澳门 Macau",
};

// A count larger than its table would let the lookups below read past the end; the build stops
// instead. A changed order is not noticed here.
static_assert(sizeof(kNations) / sizeof(kNations[0]) == NATION_COUNT);
static_assert(sizeof(kProvinces) / sizeof(kProvinces[0]) == PROVINCE_COUNT);

}  // namespace

// BYTE is unsigned, so the upper bound is the only check needed.
const TCHAR* NationName(BYTE code) { return code < NATION_COUNT ? kNations[code] : nullptr; }

const TCHAR* ProvinceName(BYTE code) { return code < PROVINCE_COUNT ? kProvinces[code] : nullptr; }
