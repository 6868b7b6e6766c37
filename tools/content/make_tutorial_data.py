#!/usr/bin/env python3
"""Writes data/tutorial_data.txt: the guided battle against the scripted opponent.

The script is written for the tutorial's fixed hands and piles: the player holds instance ids 1-4
(cards 290, 291, 294, 295), the scripted side 5-8 (287, 287, 288, 288), and later draws get ids in
the order the piles deal them. Rows 0-7 are the mulligan; then each player row opens exactly one
action (a hand card and its drop cell, a unit or the Jewel and its target, or the turn end) and
each opponent row holds one action-log entry, the last of its turn the turn end. Instance id 99
names no card: rows that use it close hand plays.
"""
import os
out=os.path.join(os.path.dirname(os.path.abspath(__file__)),'..','..','data','tutorial_data.txt')
HAND_Y=690
def hand_x(index,n):
    import math
    step=math.pi/40 if n<=5 else math.pi/10/(n-1)
    return round(240+1000*math.sin((index-(n-1)/2)*step))
P_CELL={0:(135,430),1:(240,430),2:(345,430),3:(240,550),4:(70,550)}
O_CELL={0:(345,290),1:(240,290),2:(135,290),3:(240,170)}
TURN_END=(435,360)
def pt(p,slow=False): return '%d.%d'%p+('.0' if slow else '')
def mask(own=(),opp=()):
    if not own and not opp: return ''
    pieces=['1' if i in own else '0' for i in range(6)]
    if opp: pieces+=['1' if i in opp else '0' for i in range(6)]
    return '.'.join(pieces)
NONE=99  # no hand card has this instance id: hand plays are closed on the row
rows=[]
def row(jp,en,face=0,next_=0,point=None,wait=0,turn_end=0,targets='',card=0,dest=None,pick=NONE,drop='',actions='',entry=''):
    jp=jp.replace('@','、')
    rows.append([jp,str(face),str(next_),point or '',str(wait),str(turn_end),targets,str(card),dest or '',str(pick),drop,actions,entry,en])
def guide(jp,en,face=1,point=None,card=0,wait=500):
    row(jp,en,face=face,next_=1,point=point,wait=wait,card=card)
def opp(entry,jp='',en=''):
    row(jp or '相手の行動中です。',en or 'The opponent is acting.',entry=entry)
END='2.0.0.0.0'
# --- the mulligan (rows 0-7) ---
guide('ようこそ！_ここでは対戦の流れを説明します。','Welcome!_Let me show you how a battle goes.',wait=0)
guide('相手のライフを０にすれば勝ちです。_このチュートリアルでは@_おたがいのライフは１５です。','Bring the opponent\'s life to 0 to win._In this tutorial both players_start with 15 life.',point=pt(O_CELL[3]))
guide('カードを使うにはマナが必要です。_マナはターンのはじめに回復し@_最大値が１ずつ増えます。','Cards cost mana._Mana refills at the start of your turn_and grows by 1 every turn.')
guide('では手札を配ります。','Now the cards are dealt.')
row('カードを４枚引きます。','You draw four cards.',face=0)
guide('対戦のはじめには@_いらないカードを交換できます。_これをマリガンといいます。','At the start of a battle you may_exchange cards you do not want._This is the mulligan.',point=pt((240,HAND_Y)),card=290)
guide('今回はこのままの手札で_始めましょう。','This time let us keep_the hand as it is.')
row('決定ボタンを押して@_手札を決めてください。','Press the button to_keep your hand.',point=pt(TURN_END))
# --- turn 0: summon ---
row('あなたのターンです。_「新米騎士」を空いているマスへ_ドラッグして召喚しましょう。','Your turn._Drag the Squire to the_empty centre cell to summon it.',
    point=pt((hand_x(0,4),HAND_Y)),dest=pt(P_CELL[1]),card=290,pick=1,drop=mask(own=(1,)))
guide('召喚できました！_召喚したモンスターは_次の自分のターンから行動できます。','Summoned!_A monster can act from_your next turn on.')
row('これ以上できることはありません。_ターン終了ボタンを押して_ターンを終えましょう。','Nothing more to do now._Press the turn end button_to end your turn.',point=pt(TURN_END),turn_end=1)
# --- opponent turn 0 ---
opp('1.1.5.0.1','相手のターンです。_相手の行動を見てみましょう。','The opponent\'s turn._Let us watch what it does.')
opp(END)
# --- turn 1: attack, summon ---
row('あなたのターンです。_ターンのはじめにカードを１枚引きます。_「新米騎士」で正面の_モンスターに攻撃しましょう。','Your turn. You drew a card._Attack the monster in front_with the Squire.',
    point=pt(P_CELL[1]),dest=pt(O_CELL[1]),targets=mask(opp=(1,)),actions=mask(own=(1,)))
guide('相手のモンスターを倒しました！_攻撃されたモンスターも_攻撃力の分だけ反撃します。','You defeated it!_An attacked monster strikes back_with its own attack.',face=1)
row('次は「砦の番兵」を_左のマスに召喚しましょう。','Next summon the Fort Sentry_on the left cell.',
    point=pt((hand_x(0,4),HAND_Y)),dest=pt(P_CELL[0]),pick=2,drop=mask(own=(0,)))
row('マナを使い切りました。_ターンを終えましょう。','You used up your mana._End your turn.',point=pt(TURN_END),turn_end=1)
# --- opponent turn 1 ---
opp('1.1.7.0.2','相手のターンです。','The opponent\'s turn.')
opp('1.1.6.0.1')
opp(END)
# --- turn 2: move, Jewel power, attack, summon ---
row('モンスターは移動もできます。_「新米騎士」を右のマスへ_移動させましょう。','Monsters can also move._Move the Squire_to the right cell.',
    point=pt(P_CELL[1]),dest=pt(P_CELL[2]),targets=mask(own=(2,)),actions=mask(own=(1,)))
guide('移動したモンスターは_そのターンは攻撃できません。','A monster that moved_cannot attack this turn.',face=0)
guide('次はジュエルの力@_フォースを使ってみましょう。_マナを２払うと１ターンに１回使えます。','Next try The Force@_the power of your Jewel._Pay 2 mana to use it once a turn.',point=pt(P_CELL[4]))
row('ルビーのフォースは_ユニット１体に１ダメージを与えます。_ジュエルから相手のモンスターへ_ドラッグしましょう。','The ruby\'s Force deals 1 damage_to a unit. Drag from your Jewel_to the enemy monster.',
    point=pt(P_CELL[4]),dest=pt(O_CELL[1]),targets=mask(opp=(1,)),actions=mask(own=(4,)))
row('「砦の番兵」で_正面の「山賊」を攻撃しましょう。','Attack the Bandit in front_with the Fort Sentry.',
    point=pt(P_CELL[0]),dest=pt(O_CELL[2]),targets=mask(opp=(2,)),actions=mask(own=(0,)))
row('残ったマナで「洞窟の小鬼」を_真ん中のマスに召喚しましょう。','Use your last mana to summon_the Cave Goblin in the centre.',
    point=pt((hand_x(2,4),HAND_Y)),dest=pt(P_CELL[1]),pick=10,drop=mask(own=(1,)))
row('ターンを終えましょう。','End your turn.',point=pt(TURN_END),turn_end=1)
# --- opponent turn 2 ---
opp('1.1.11.0.0','相手のターンです。','The opponent\'s turn.')
opp('1.1.9.0.2')
opp(END)
# --- turn 3: spell, attacks on the avatar ---
row('「火炎弾」はスペルです。_スペルは使い切りの効果を持ちます。_左奥のモンスターへドラッグして_３ダメージを与えましょう。','The Fireball is a spell: a card_with a one-time effect. Drag it to_the monster at the far left_to deal 3 damage.',
    point=pt((hand_x(3,4),HAND_Y)),dest=pt(O_CELL[0]),card=340,pick=14,drop=mask(opp=(0,)))
row('モンスターは相手プレイヤーも_攻撃できます。_「洞窟の小鬼」で攻撃しましょう。','Monsters can attack the_opponent player too._Attack with the Cave Goblin.',
    point=pt(P_CELL[1]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(1,)))
row('「新米騎士」でも_相手プレイヤーを攻撃しましょう。','Attack the opponent player_with the Squire too.',
    point=pt(P_CELL[2]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(2,)))
row('「砦の番兵」でも攻撃しましょう。','And with the Fort Sentry.',
    point=pt(P_CELL[0]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(0,)))
row('いい調子です！_ターンを終えましょう。','Well done!_End your turn.',face=1,point=pt(TURN_END),turn_end=1)
# --- opponent turn 3 ---
opp('4.1.2.0.3','相手のターンです。_相手もあなたを攻撃してきます。','The opponent\'s turn._It attacks you too.')
opp('1.1.15.0.0')
opp(END)
# --- turn 4: Force on the avatar, three attacks ---
row('フォースは相手プレイヤーにも_使えます。_ジュエルから相手プレイヤーへ_ドラッグしましょう。','The Force can hit the opponent_player too. Drag from your_Jewel to the opponent.',
    point=pt(P_CELL[4]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(4,)))
row('「砦の番兵」で_相手プレイヤーを攻撃しましょう。','Attack the opponent player_with the Fort Sentry.',
    point=pt(P_CELL[0]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(0,)))
row('「洞窟の小鬼」で攻撃しましょう。','Attack with the Cave Goblin.',
    point=pt(P_CELL[1]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(1,)))
row('「新米騎士」で攻撃しましょう。','Attack with the Squire.',
    point=pt(P_CELL[2]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(2,)))
row('相手のライフはあと少しです。_ターンを終えましょう。','The opponent is nearly down._End your turn.',face=1,point=pt(TURN_END),turn_end=1)
# --- opponent turn 4 ---
opp('4.1.0.0.1','相手のターンです。_倒されたモンスターはソウルになります。','The opponent\'s turn._Your fallen monsters become soul.')
opp('4.1.2.0.3')
opp('1.1.8.0.1')
opp(END)
# --- turn 5: haste, the finish ---
row('「疾風の騎兵」は速攻を持っています。_召喚したターンから攻撃できます。_真ん中のマスに召喚しましょう。','The Gale Rider has Haste:_it can attack the turn it arrives._Summon it in the centre.',
    point=pt((hand_x(0,5),HAND_Y)),dest=pt(P_CELL[1]),card=294,pick=3,drop=mask(own=(1,)))
row('フォースで相手プレイヤーに_ダメージを与えましょう。','Hit the opponent player_with The Force.',
    point=pt(P_CELL[4]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(4,)))
row('「疾風の騎兵」で_相手プレイヤーを攻撃しましょう。','Attack the opponent player_with the Gale Rider.',
    point=pt(P_CELL[1]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(1,)))
row('「砦の番兵」で攻撃しましょう。','Attack with the Fort Sentry.',
    point=pt(P_CELL[0]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(0,)))
row('とどめです！_「新米騎士」で攻撃しましょう。','Finish it!_Attack with the Squire.',
    point=pt(P_CELL[2]),dest=pt(O_CELL[3]),targets=mask(opp=(3,)),actions=mask(own=(2,)))
# --- the end ---
row('相手のライフが０になりました。_あなたの勝ちです！','The opponent\'s life is 0._You win!',face=1)
row('これでチュートリアルは終わりです。_デッキを作って@_ＣＰＵやほかのプレイヤーと_対戦してみましょう！','That is the end of the tutorial._Build a deck and battle the CPU_or other players!',face=1)
header='id,セリフ(jp),表情(1笑顔),次へボタン,指の位置(x.y[.0]),次へまでの時間(ms),ターン終了可,行動先マスク,表示カード,指の移動先(x.y),使えるカード(個体番号),手札の出し先マスク,行動元マスク,相手の行動(code.side.a.b.c),セリフ(en)'
lines=[header]+['%d,'%i+','.join(r) for i,r in enumerate(rows)]
for l in lines:
    assert '\r' not in l and '\n' not in l
    assert len(l.split(','))==15, l
open(out,'wb').write(b'\xef\xbb\xbf'+''.join(l+'\r\n' for l in lines).encode())
print(len(rows))
