/*
 * Answers a forum and topic number pair with a finished page, or with nothing when the pair is
 * unknown. Topic compares both numbers as text, so "11" with "60" reaches UserTerms while "011"
 * with "60" does not. The terms themselves are fixed text, built anew on each call.
 */
#include "service/site/CForumPages.h"

#include "service/site/CSitePage.h"

std::optional<std::string> CForumPages::Topic(const std::string& forum, const std::string& topic) {
  if (forum == "11" && topic == "60") return UserTerms();
  return std::nullopt;
}

std::string CForumPages::UserTerms() {
  CSitePage page("用户条款");
  page.Paragraph("注册和使用本平台即表示您同意以下条款。");
  page.Heading("一、账号");
  page.List({"每位用户对自己的账号和密码负责，请勿把密码告诉他人。",
             "昵称、个性签名和社团名称不得含有侮辱、诽谤或违法的内容。",
             "请为账号设置安全邮箱，以便忘记密码时找回。"});
  page.Heading("二、对局");
  page.List({"对局时请尊重对手，不得恶意拖延时间或故意掉线。",
             "约定不使用辅助软件的对局中，不得借助任何辅助软件下棋。",
             "比赛中须遵守比赛规程和裁判的决定。"});
  page.Heading("三、交流");
  page.List({"在房间聊天、私聊和喇叭中请文明用语，不得刷屏或发布广告。",
             "管理员有权对违反条款的用户给予警告、禁言、踢出房间或封禁账号的处理。"});
  page.Heading("四、虚拟物品");
  page.List({"银两、元宝和道具只能在平台内使用，不能兑换为现金。",
             "因违反条款而被封禁的账号，其虚拟物品不予退还。"});
  page.Heading("五、其他");
  page.Paragraph("本平台可以根据需要修改这些条款，修改后的条款在网站公布后生效。");
  return page.Render();
}
