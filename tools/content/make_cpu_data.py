#!/usr/bin/env python3
"""Writes data/cpu_data.txt: the twelve CPU opponents and their five decks each.

Each opponent plays its Jewel's colour and one more; a level's deck takes, cost band by cost band,
the weakest cards of the pool at level 1 and the strongest at level 5 (soul cards from level 3).
The committed table is the source of truth; rerun this after the card set changes, then
`kolvex-tool tables --check` (it checks every deck against the deck rules). Prints each
opponent's mean card worth and cost by level.
"""
import sys
import os
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)),'..','..')
CARD=os.path.join(ROOT,'data','card_data.txt')
rows=[l.rstrip('\r\n').split(',') for l in open(CARD,encoding='utf-8-sig').read().split('\n')[3:]]
rows=[r[1:] for r in rows if r and r[0]!='']
def I(x):
    try: return int(x.strip())
    except: return 0
cards=[]
for i,r in enumerate(rows):
    cards.append(dict(id=i,name=r[0],colour=r[1],type=r[2],cost=I(r[3]),soul=I(r[5]),atk=I(r[7]),hp=I(r[8]),
                      rarity=I(r[15]),restrict=I(r[20]),skills=[I(s) for s in r[6].split('.')]))
sk=[l.rstrip('\r\n').split(',') for l in open(os.path.join(ROOT,'data','skill_data.txt'),encoding='utf-8-sig').read().split('\n')[10:]]
sk=[r[1:] for r in sk if r and r[0]!='']
def skill_worth(c):
    base=c['atk']+c['hp']
    w=0.0
    for k in c['skills']:
        if k<=0 or k>=len(sk): continue
        flat,pct=I(sk[k][5]),I(sk[k][6])
        w+= flat if flat else base*pct/100.0
    return w
jewel_colour=['yellow','blue','red','green','purple']
opp=[ # name jp, en, jewel, second colour
("ルーク","Luke",2,"yellow"),("ミリィ","Milly",0,"green"),("ソフィア","Sofia",1,"purple"),("ハンゾウ","Hanzo",4,"red"),
("カイル","Kyle",3,"blue"),("アカネ","Akane",2,"purple"),("ステラ","Stella",0,"blue"),("クラリス","Clarice",1,"green"),
("リディア","Lydia",3,"yellow"),("アリス","Alice",4,"blue"),("レオン","Leon",2,"green"),("キャロル","Carol",0,"purple")]
def score(c):
    s=c['rarity']*3
    if c['type']=='monster':
        s+= (c['atk']+c['hp']+skill_worth(c))/(max(c['cost'],1)+0.5)
    else:
        s+= 2.0+0.5*c['cost']
    s+= 2*c['soul']
    return s
def pool(jewel,second,level):
    main=jewel_colour[jewel]
    out=[]
    for c in cards:
        if c['rarity']<0 or c['restrict']==1 or c['type']=='skill': continue
        if c['colour'] not in (main,second,'grey'): continue
        if c['soul'] and c['colour'] not in (main,'grey'): continue
        if c['soul'] and level<=2: continue
        out.append(c)
    return out
BANDS=[(1,2,4,'monster'),(3,3,3,'monster'),(4,4,2,'monster'),(5,99,2,'monster'),(0,99,2,'spell')]
def build(jewel,second,level,seed):
    p=pool(jewel,second,level)
    pick=[]
    for lo,hi,k,kind in BANDS:
        band=[c for c in p if lo<=c['cost']<=hi and (c['type']=='monster')==(kind=='monster') and c not in pick]
        band.sort(key=lambda c:(score(c),(c['id']*7919+seed*31)%101))
        if len(band)<=k:
            chosen=band
        else:
            # level 1 takes the weakest cards of the band, level 5 the strongest
            start=round((len(band)-k)*(level-1)/4)
            chosen=band[start:start+k]
        pick+=chosen
    rest=sorted([c for c in p if c not in pick],key=lambda c:-score(c))
    while len(pick)<13: pick.append(rest.pop(0 if level>=3 else -1))
    pick=sorted(pick,key=lambda c:(c['cost'],c['id']))
    single=min(range(len(pick)),key=lambda i:score(pick[i]))
    deck=[]
    for i,c in enumerate(pick):
        deck+= [c['id']]*(1 if i==single else 2)
    assert len(deck)==25,(jewel,level,len(deck))
    return deck
def codes(n,level):
    table={1:[],2:[],3:[3],4:[3,1],5:[3,1,7]}
    c=list(table[level])
    if n>=6 and level>=2: c.append(5)
    if n>=9 and level>=4: c=[4 if x==3 else x for x in c]; c.append(6 if 7 not in c else 2)
    return sorted(set(c))
lines=['id,日本語名,ジュエル,英語名,アバター,特殊能力Lv1,Lv2,Lv3,Lv4,Lv5,未使用,未使用,未使用,未使用,未使用,初勝利ゴールドLv1,Lv2,Lv3,Lv4,Lv5,デッキLv1,Lv2,Lv3,Lv4,Lv5',
       'col,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23']
for n,(jp,en,jewel,second) in enumerate(opp):
    cs=['.'.join(map(str,codes(n,l))) for l in range(1,6)]
    gold=[str(100+20*n+g) for g in (0,50,100,200,400)]
    decks=['.'.join(map(str,build(jewel,second,l,n))) for l in range(1,6)]
    lines.append(','.join([str(n),jp,str(jewel),en,str(n+1)]+cs+['0']*5+gold+decks))
body=''.join(l+'\r\n' for l in lines)
open(os.path.join(ROOT,'data','cpu_data.txt'),'wb').write(b'\xef\xbb\xbf'+body.encode())
print('\n'.join(l[:100] for l in lines))
for n,(jp,en,jewel,second) in enumerate(opp):
    print(en, [round(sum(score(cards[i]) for i in build(jewel,second,l,n))/25,2) for l in range(1,6)], [round(sum(cards[i]['cost'] for i in build(jewel,second,l,n))/25,2) for l in range(1,6)])
